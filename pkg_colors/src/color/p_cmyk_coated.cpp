#include "color_rows.h"
#include "process_book.h"

namespace {
// Colour values of the coated process colour book, page by page.
constexpr const char* kCmykCoatedHex[] = {
#include "generated/process_coated_hex.inc"
};
static_assert(std::size(kCmykCoatedHex) == kProcessBookSize);
}  // namespace

std::vector<ColorEntry> buildCmykCoatedEntries() {
  return buildProcessBook(kCmykCoatedHex, "C");
}
