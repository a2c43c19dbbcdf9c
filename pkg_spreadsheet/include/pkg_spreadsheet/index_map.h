#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A map from key text to a row or column number that remembers the order in
// which keys were first entered. Entering a key again keeps its place and
// replaces its number.
class IndexMap {
 public:
  void set(const std::string& key, int value);
  std::optional<int> find(const std::string& key) const;
  bool contains(const std::string& key) const { return positions_.count(key) != 0; }
  std::size_t size() const { return entries_.size(); }
  void clear();
  const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, int>> entries_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// The row keys and column keys of a sheet.
struct Index {
  IndexMap rowKeys;
  IndexMap columnKeys;
  void clear() {
    rowKeys.clear();
    columnKeys.clear();
  }
};
