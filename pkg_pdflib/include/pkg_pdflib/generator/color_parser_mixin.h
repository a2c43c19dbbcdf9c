#pragma once

#include <memory>
#include <string_view>

#include "pkg_pdflib/engine_colors.h"

// The colour notations of document scripts, shared by the players that take
// colour texts (fill, stroke, border) and by the markup converter.
//
//   #RRGGBB, #AARRGGBB, #<hex number>   RGB, alpha from the text where it has one
//   rgb(r, g, b)   rgba(r, g, b, a)   argb(a, r, g, b)   RGB on 0..255, alpha 0..1
//   cmyk(c, m, y, k)                                      CMYK on 0..1, as written
//
// The items of a functional notation are separated by commas, or by single
// blanks after the notation's name ("rgb 255 128 0"). Every value is rounded
// to 6 decimal places; nothing is clamped. Any other text names a spot colour.

// The RGB notations.
class RgbColorParserMixin {
 public:
  // Fails with "Unhandled color" for a text without an RGB prefix (letter
  // case counts) and with std::out_of_range when a notation lacks items.
  static RgbColor parseRgb(std::string_view text, double alpha, double tint);
};

// The CMYK notation.
class CmykColorParserMixin {
 public:
  // Fails with "Unhandled color" for a text not beginning with "cmyk" and
  // with std::out_of_range when it has fewer than four items.
  static CmykColor parseCmyk(std::string_view text, double alpha, double tint);
};

class ColorParserMixin : public RgbColorParserMixin, public CmykColorParserMixin {
 public:
  // An RGB notation, else the CMYK notation, else a spot colour named by the
  // whole text with the given alpha and tint. Never fails.
  static std::unique_ptr<IColor> parseColor(std::string_view text, double alpha, double tint);
};
