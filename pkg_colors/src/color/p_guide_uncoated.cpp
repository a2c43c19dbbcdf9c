/*
 * Turns the compiled-in uncoated guide rows into sorted entries; a changed row count stops the
 * build.
 */
#include "color_rows.h"

namespace {
// 2,094 numbered colours and 46 named basics.
constexpr ColorRow kGuideUncoatedRows[] = {
#include "generated/guide_uncoated_rows.inc"
};
static_assert(std::size(kGuideUncoatedRows) == 2140);
}  // namespace

std::vector<ColorEntry> buildGuideUncoatedEntries() {
  return sortedEntries(kGuideUncoatedRows);
}
