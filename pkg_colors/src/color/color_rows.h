#pragma once

#include <span>
#include <vector>

#include "pkg_colors/color_entry.h"

// One compiled-in row of a colour table, in the constructor's order.
struct ColorRow {
  const char* hex;
  const char* sortName;
  const char* colorName;
};

// Sorts entries by the shared sort order.
void sortBySortName(std::vector<ColorEntry>& entries);

// Creates the entries in data order, then sorts them by the shared sort order.
std::vector<ColorEntry> sortedEntries(std::span<const ColorRow> rows);

// The entry lists of the six tables, each built anew on every call; the
// registry calls each once per thread.
std::vector<ColorEntry> buildNamedEntries();
std::vector<ColorEntry> buildRalEntries();
std::vector<ColorEntry> buildGuideCoatedEntries();
std::vector<ColorEntry> buildGuideUncoatedEntries();
std::vector<ColorEntry> buildCmykCoatedEntries();
std::vector<ColorEntry> buildCmykUncoatedEntries();
