/*
 * Turns the compiled-in RAL rows into sorted entries; a changed row count stops the build.
 */
#include "color_rows.h"

namespace {
constexpr ColorRow kRalRows[] = {
#include "generated/ral_rows.inc"
};
static_assert(std::size(kRalRows) == 213);
}  // namespace

std::vector<ColorEntry> buildRalEntries() {
  return sortedEntries(kRalRows);
}
