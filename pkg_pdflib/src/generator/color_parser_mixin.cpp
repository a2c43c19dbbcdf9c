/*
 * Turns a colour text into an RGB, CMYK or spot colour. ColorParserMixin::parseColor tries the
 * notations in that order and takes an exception as a sign to try the next, so a text neither
 * parser accepts ends as a spot colour. Both parsers cut functional notations into items with
 * notationItems: a missing item throws, while an unreadable one gets a default. RGB channels are
 * scaled from 255 down to 1, and CMYK parts are used on the scale they are written in.
 */
#include "pkg_pdflib/generator/color_parser_mixin.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/utf16.h"

namespace {

using DoubleExtension::toPrecision;

constexpr const char* kUnhandledColor = "Unhandled color";

// Empty parts are kept, so "1,,2" gives three, and the result has at least one part even for an
// empty text.
std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

// The items of a functional notation: the comma-separated values between its
// parentheses, or, when there is no comma, the blank-separated words after
// the notation's name.
std::vector<std::string> notationItems(std::string_view text) {
  const std::string inner =
      StringExtension::beforeFirst(StringExtension::afterFirst(text, "("), ")");
  std::vector<std::string> items = splitAt(inner, ',');
  // More than one item means that a comma was found. Otherwise the blanks separate: "rgb 255 0 0"
  // gives "255", "0" and "0".
  if (items.size() > 1) return items;
  return splitAt(StringExtension::afterFirst(text, " "), ' ');
}

// A notation with too few items throws here, which lets parseColor go on to the next kind of
// colour. The message counts items from one.
const std::string& item(const std::vector<std::string>& items, std::size_t index) {
  if (index >= items.size()) {
    throw std::out_of_range("The colour notation has no item " +
                            intToText(static_cast<std::int64_t>(index) + 1));
  }
  return items[index];
}

// An integer in the given base with an optional sign, nothing else around it.
std::optional<std::int64_t> readInteger(std::string_view text, int base) {
  // from_chars does not accept a plus sign, so it is cut off first. "+-5" keeps its plus and is
  // therefore refused.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The number must take up the whole text; "12px", an empty text and a value beyond 64 bits all
  // give no result.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A colour channel item on the scale of 0 to 255; 0 when it is no integer.
double channel(const std::string& text) {
  // A fraction is no integer either, so "12.5" counts as 0.
  return static_cast<double>(readInteger(StringExtension::trim(text), 10).value_or(0));
}

double realOr(const std::string& text, double fallback) {
  return DoubleExtension::tryParse(text).value_or(fallback);
}

// A two-digit hexadecimal pair; 1 when it is not one.
double hexPair(std::string_view text, std::int64_t start) {
  return static_cast<double>(
      readInteger(StringExtension::getRange(text, start, start + 2), 16).value_or(1));
}

RgbColor rgbColor(double alpha, double tint, double red, double green, double blue) {
  // Channels come in on the scale of 255 and leave on that of 1: 51 becomes 0.2. Alpha and tint
  // are on the scale of 1 already.
  return RgbColor(toPrecision(alpha), toPrecision(tint), toPrecision(red / 255),
                  toPrecision(green / 255), toPrecision(blue / 255));
}

RgbColor parseHex(std::string_view text, double alpha, double tint) {
  const std::size_t length = utf16Length(text);
  // "#AARRGGBB": the alpha in the text replaces the caller's. "#80FF0000" gives alpha 128/255 and
  // full red.
  if (length == 9) {
    return rgbColor(hexPair(text, 1) / 255, tint, hexPair(text, 3), hexPair(text, 5),
                    hexPair(text, 7));
  }
  // "#RRGGBB" has no alpha of its own and takes the caller's.
  if (length == 7) {
    return rgbColor(alpha, tint, hexPair(text, 1), hexPair(text, 3), hexPair(text, 5));
  }
  // Any other length is read as one number whose lowest byte is blue: "#FF" gives blue 255. Digits
  // that cannot be read give 0, which is black, and alpha bits of 0 leave the caller's alpha in
  // force.
  const std::int64_t number = readInteger(text.substr(1), 16).value_or(0);
  const std::int64_t alphaBits = (number >> 24) & 0xFF;
  return rgbColor(alphaBits != 0 ? static_cast<double>(alphaBits) / 255 : alpha, tint,
                  static_cast<double>((number >> 16) & 0xFF),
                  static_cast<double>((number >> 8) & 0xFF), static_cast<double>(number & 0xFF));
}

}  // namespace

RgbColor RgbColorParserMixin::parseRgb(std::string_view text, double alpha, double tint) {
  if (text.starts_with('#')) return parseHex(text, alpha, tint);
  // The alpha stands first here and last in "rgba", on the scale of 1 in both; an unreadable one
  // counts as opaque.
  if (text.starts_with("argb")) {
    const auto items = notationItems(text);
    return rgbColor(realOr(item(items, 0), 1), tint, channel(item(items, 1)),
                    channel(item(items, 2)), channel(item(items, 3)));
  }
  // Has to be tested before "rgb", which is a prefix of it too and would drop the alpha.
  // "rgba(255,0,0,0.5)" gives red 1 at alpha 0.5.
  if (text.starts_with("rgba")) {
    const auto items = notationItems(text);
    return rgbColor(realOr(item(items, 3), 1), tint, channel(item(items, 0)),
                    channel(item(items, 1)), channel(item(items, 2)));
  }
  if (text.starts_with("rgb")) {
    const auto items = notationItems(text);
    return rgbColor(alpha, tint, channel(item(items, 0)), channel(item(items, 1)),
                    channel(item(items, 2)));
  }
  throw std::invalid_argument(kUnhandledColor);
}

// The four items are real numbers and are not divided: "cmyk(0,0,1,0.5)" keeps 1 for yellow and
// 0.5 for black. An unreadable item counts as 0.
CmykColor CmykColorParserMixin::parseCmyk(std::string_view text, double alpha, double tint) {
  if (!text.starts_with("cmyk")) throw std::invalid_argument(kUnhandledColor);
  const auto items = notationItems(text);
  return CmykColor(toPrecision(alpha), toPrecision(tint), toPrecision(realOr(item(items, 0), 0)),
                   toPrecision(realOr(item(items, 1), 0)), toPrecision(realOr(item(items, 2), 0)),
                   toPrecision(realOr(item(items, 3), 0)));
}

std::unique_ptr<IColor> ColorParserMixin::parseColor(std::string_view text, double alpha,
                                                     double tint) {
  try {
    return std::make_unique<RgbColor>(parseRgb(text, alpha, tint));
  } catch (const std::exception&) {
  }
  try {
    return std::make_unique<CmykColor>(parseCmyk(text, alpha, tint));
  } catch (const std::exception&) {
  }
  // A misspelt notation ends here as well, with its whole text as the spot colour: "rgb(1,2)"
  // lacks its third item and is no CMYK text.
  return std::make_unique<SpotColor>(alpha, tint, std::string(text));
}
