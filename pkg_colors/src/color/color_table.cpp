/*
 * Indexes the entries by display name; when a name occurs twice, the later entry wins.
 */
#include "pkg_colors/color_table.h"

ColorTable::ColorTable(std::vector<ColorEntry> colors) : colors_(std::move(colors)) {
  name2hex_.reserve(colors_.size());
  for (const ColorEntry& entry : colors_)
    name2hex_.insert_or_assign(entry.colorName(), entry.hex());
}
