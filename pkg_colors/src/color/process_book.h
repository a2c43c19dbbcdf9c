#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "pkg_colors/color_entry.h"

inline constexpr int kProcessBookPages = 179;
inline constexpr int kProcessBookColorsPerPage = 16;
inline constexpr int kProcessBookSize = kProcessBookPages * kProcessBookColorsPerPage;

// Builds a process colour book from its colour values, given page by page and
// colour by colour: page p, colour c is entry "P p-c S" with sort key
// "P ppp-cc S", where S is the book's suffix letter. The result is sorted by
// the shared sort order, which leaves the page-major order unchanged.
std::vector<ColorEntry> buildProcessBook(std::span<const char* const, kProcessBookSize> hexValues,
                                         std::string_view suffix);
