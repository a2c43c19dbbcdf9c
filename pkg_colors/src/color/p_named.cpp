#include "color_rows.h"

namespace {
// Colour names of the X11 colour name table, one name per colour value.
constexpr ColorRow kNamedRows[] = {
#include "generated/named_rows.inc"
};
static_assert(std::size(kNamedRows) == 501);
}  // namespace

std::vector<ColorEntry> buildNamedEntries() {
  return sortedEntries(kNamedRows);
}
