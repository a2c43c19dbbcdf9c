#include "color_rows.h"
#include "process_book.h"

namespace {
// Colour values of the uncoated process colour book, page by page.
constexpr const char* kCmykUncoatedHex[] = {
#include "generated/process_uncoated_hex.inc"
};
static_assert(std::size(kCmykUncoatedHex) == kProcessBookSize);
}  // namespace

std::vector<ColorEntry> buildCmykUncoatedEntries() {
  return buildProcessBook(kCmykUncoatedHex, "U");
}
