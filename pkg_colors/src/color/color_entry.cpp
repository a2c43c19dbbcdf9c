/*
 * Orders entries by sort key alone; hex value and display name break no tie.
 */
#include "pkg_colors/color_entry.h"

#include <pkg_core/string_extension.h>

int compareColorEntries(const ColorEntry& a, const ColorEntry& b) {
  return StringExtension::compareToIgnoreCase(a.sortName(), b.sortName());
}
