#include "color_rows.h"

#include <algorithm>

void sortBySortName(std::vector<ColorEntry>& entries) {
  const auto before = [](const ColorEntry& a, const ColorEntry& b) {
    return compareColorEntries(a, b) < 0;
  };
  // The compiled-in data is kept in sort order, so the check usually spares the sort.
  if (!std::is_sorted(entries.begin(), entries.end(), before))
    std::sort(entries.begin(), entries.end(), before);
}

std::vector<ColorEntry> sortedEntries(std::span<const ColorRow> rows) {
  std::vector<ColorEntry> entries;
  entries.reserve(rows.size());
  for (const ColorRow& row : rows) entries.emplace_back(row.hex, row.sortName, row.colorName);
  sortBySortName(entries);
  return entries;
}
