#include "color_rows.h"

namespace {
// 2,094 numbered colours and 46 named basics.
constexpr ColorRow kGuideCoatedRows[] = {
#include "generated/guide_coated_rows.inc"
};
static_assert(std::size(kGuideCoatedRows) == 2140);
}  // namespace

std::vector<ColorEntry> buildGuideCoatedEntries() {
  return sortedEntries(kGuideCoatedRows);
}
