/*
 * Reads colour texts and derives greys, texts, order and hashes from RGB colours. fromString
 * strips any brackets and splits at commas: a single part is tried as a colour name and then as a
 * hex code, while three or more go through readChannel. The other methods read the channels
 * through red(), green() and blue(), which clamp them, so the stored values may lie outside
 * 0..255.
 */
#include "pkg_colors/rgb.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <pkg_core/double_extension.h>
#include <pkg_core/number_text.h>
#include <pkg_core/string_extension.h>

#include "hash_combine.h"
#include "number_reading.h"
#include "pkg_colors/color_conversions.h"
#include "pkg_colors/color_tables.h"

namespace {
int clampChannel(std::int64_t value) {
  return int(std::clamp<std::int64_t>(value, 0, 255));
}

int compareNumbers(std::int64_t a, std::int64_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// 255 × 0.01 as the double product, one unit above 2.55: "50%" gives 128.
constexpr double kPercentToChannel = 2.5500000000000003;

std::int64_t readChannel(std::string_view part) {
  if (part.find('%') != std::string_view::npos) {
    // Text from the last "%" on is ignored, and a number that cannot be parsed counts as 0. "20%"
    // gives 51.
    const std::string_view number = part.substr(0, part.rfind('%'));
    return DoubleExtension::roundToInt(DoubleExtension::tryParse(number).value_or(0.0) *
                                       kPercentToChannel);
  }
  // Only whole numbers count: "12.5" gives 0. A value such as 300 is passed on as it is and
  // clamped when read.
  return readInteger(part, 10).value_or(0);
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t comma = text.find(','); comma != std::string_view::npos;
       comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // The rest after the last comma is added even when empty, so there is at least one part, and
  // "1,,3" gives three, the middle one read as 0.
  parts.push_back(text.substr(start));
  return parts;
}
}  // namespace

RGB RGB::fromString(std::string_view input) {
  // Has to come first, because HEX2RGB would make the word opaque black.
  if (StringExtension::toLowerCase(input) == "transparent") return RGB(0, 0, 0, 0);
  std::string_view text = input.empty() ? std::string_view("rgb(0,0,0)") : input;
  // Whatever word stands before the "(" plays no part: "rgb(", "rgba(" and
  // "hsl(" all read the same.
  if (const std::size_t open = text.find('('); open != std::string_view::npos)
    text = text.substr(open + 1);
  // Searched after the cut at "(", so a ")" standing before it has no effect. A text without
  // brackets, such as "#FF8000", passes whole.
  if (const std::size_t close = text.find(')'); close != std::string_view::npos)
    text = text.substr(0, close);
  const std::vector<std::string_view> parts = splitAtCommas(text);
  if (parts.size() == 1) {
    std::string_view code = parts.front();
    if (!code.empty() && code.front() == '#') code.remove_prefix(1);
    // The name must match exactly, letter case and spaces included. Names go before hex codes, and
    // a leading "#" is dropped for both.
    const std::string named = name2hex(code);
    return HEX2RGB(named.empty() ? code : std::string_view(named));
  }
  // Only two parts can get here, so the message reads "0..1: 2".
  if (parts.size() < 3) {
    throw std::out_of_range("RangeError (index): Invalid value: Not in inclusive range 0.." +
                            intToText(std::int64_t(parts.size()) - 1) + ": 2");
  }
  // Further parts are ignored: "rgba(255, 128, 0, 0.5)" gives an opaque colour.
  return RGB(readChannel(parts[0]), readChannel(parts[1]), readChannel(parts[2]));
}

int RGB::red() const {
  return clampChannel(red_);
}
int RGB::green() const {
  return clampChannel(green_);
}
int RGB::blue() const {
  return clampChannel(blue_);
}

RGB RGB::monochrome() const {
  // The weights add up to 1, which keeps the grey within 0..255. For (255, 128, 0) the sum is
  // 151.381, cut to 151, so mostContrastingBlackOrWhite answers white.
  const double weighted = 0.299 * red() + 0.587 * green() + 0.114 * blue();
  const auto grey = std::int64_t(std::trunc(weighted));
  return RGB(grey, grey, grey, alpha_);
}

RGB RGB::mostContrastingBlackOrWhite() const {
  return monochrome().red() <= 160 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

std::string RGB::toValues() const {
  return intToText(red()) + ", " + intToText(green()) + ", " + intToText(blue());
}

std::string RGB::toString() const {
  return "RGB(" + toValues() + ")";
}

int RGB::compareTo(const RGB& other) const {
  if (int c = compareNumbers(red(), other.red())) return c;
  if (int c = compareNumbers(green(), other.green())) return c;
  if (int c = compareNumbers(blue(), other.blue())) return c;
  // Unlike the channels, the alpha is compared as stored, without clamping.
  return compareNumbers(alpha_, other.alpha_);
}

bool RGB::operator==(const RGB& other) const {
  return red() == other.red() && green() == other.green() && blue() == other.blue() &&
         alpha_ == other.alpha_;
}

std::size_t RGB::hashCode() const {
  // Takes the clamped channels as operator== does, so (300, -5, 10) and (255, 0, 10), being equal,
  // hash alike.
  return hashValues("RGB", red(), green(), blue(), alpha_);
}
