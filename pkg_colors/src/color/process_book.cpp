/*
 * Builds a process colour book by counting through pages and colours, deriving each entry's name
 * and sort key from its place in the list of hex values.
 */
#include "process_book.h"

#include "color_rows.h"

#include <pkg_core/number_text.h>

namespace {
std::string padded(int number, std::size_t width) {
  std::string digits = intToText(number);
  // Without the zeros, page 10 would sort before page 2, as keys are compared as text.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}
}  // namespace

std::vector<ColorEntry> buildProcessBook(std::span<const char* const, kProcessBookSize> hexValues,
                                         std::string_view suffix) {
  std::vector<ColorEntry> entries;
  entries.reserve(kProcessBookSize);
  for (int page = 1; page <= kProcessBookPages; ++page) {
    for (int color = 1; color <= kProcessBookColorsPerPage; ++color) {
      // Page 2, colour 3 is slot 16 + 2 = 18, named "P 2-3 C" with key "P 002-03 C" in a book with
      // suffix "C". The last slot is 178 * 16 + 15 = 2863.
      const std::size_t slot =
          std::size_t(page - 1) * kProcessBookColorsPerPage + std::size_t(color - 1);
      std::string name = "P " + intToText(page) + "-" + intToText(color) + " ";
      name += suffix;
      std::string key = "P " + padded(page, 3) + "-" + padded(color, 2) + " ";
      key += suffix;
      entries.emplace_back(hexValues[slot], std::move(key), std::move(name));
    }
  }
  sortBySortName(entries);
  return entries;
}
