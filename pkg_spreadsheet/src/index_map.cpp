/*
 * Keeps pairs in the order in which their keys were first set: positions_ maps a key to its slot
 * in entries_, so setting a known key replaces the value but not its place.
 */
#include "pkg_spreadsheet/index_map.h"

void IndexMap::set(const std::string& key, int value) {
  const auto [it, inserted] = positions_.try_emplace(key, entries_.size());
  if (inserted) {
    entries_.emplace_back(key, value);
  } else {
    entries_[it->second].second = value;
  }
}

std::optional<int> IndexMap::find(const std::string& key) const {
  const auto it = positions_.find(key);
  if (it == positions_.end()) return std::nullopt;
  return entries_[it->second].second;
}

void IndexMap::clear() {
  entries_.clear();
  positions_.clear();
}
