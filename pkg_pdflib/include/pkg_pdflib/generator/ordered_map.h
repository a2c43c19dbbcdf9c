#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// A map that keeps its keys in the order they were first entered; entering a
// key again replaces its value in place. For the small registries of a
// script run whose order the players rely on ("the first template loaded").
template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  void set(const K& key, V value) {
    if (Entry* entry = findEntry(key)) {
      entry->second = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }
  // The value under `key`, or null.
  const V* find(const K& key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool contains(const K& key) const { return find(key) != nullptr; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  Entry* findEntry(const K& key) {
    for (Entry& entry : entries_) {
      if (entry.first == key) return &entry;
    }
    return nullptr;
  }

  std::vector<Entry> entries_;
};
