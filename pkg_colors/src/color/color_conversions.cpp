/*
 * Converts between RGB and HSL and reads hex codes. darken and lighten share withLightness, which
 * goes to HSL, shifts the lightness and comes back. HEX2RGB lets shortHex cut the text down first,
 * then reads it as three two-digit pieces.
 */
#include "pkg_colors/color_conversions.h"

#include <algorithm>
#include <cmath>

#include <pkg_core/kiv_logger.h>
#include <pkg_core/string_extension.h>
#include <pkg_core/utf16.h>

#include "number_reading.h"

namespace {
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kOneSixth = 1.0 / 6.0;
constexpr double kTwoThirds = 2.0 / 3.0;

// n brought into 0..1 against max; for the hue (max 360) n is wrapped, so
// that -30 counts as 330 and 720 as 0, instead of clamped.
double bound01(double n, double max) {
  if (max != 360.0) n = std::clamp(n, 0.0, max);
  // A hue of 360 leaves here as 1.0 instead of wrapping to 0; hue2channel gives p at both ends, so
  // the colour is the same.
  if (std::fabs(n - max) < 0.000001) return 1.0;
  if (max == 360.0) {
    n = std::fmod(n, 360.0);
    if (n < 0.0) n += 360.0;
    // A tiny negative n can round to exactly 360 in the addition above.
    if (n >= 360.0) n = 0.0;
  }
  return n / max;
}

double hue2channel(double p, double q, double t) {
  // The callers shift a hue of 0..1 by at most a third, so one turn is enough to bring t back.
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  // Over one turn the channel climbs from p to q in the first sixth, stays at q up to a half,
  // falls back to p by two thirds and stays there.
  if (t < kOneSixth) return p + (q - p) * 6.0 * t;
  if (t < 0.5) return q;
  if (t < kTwoThirds) return p + (q - p) * (kTwoThirds - t) * 6.0;
  return p;
}

std::int64_t toChannel(double fraction) {
  return std::int64_t(std::round(fraction * 255.0));
}

RGB withLightness(const RGB& rgb, double delta) {
  const HSL hsl = RGB2HSL(rgb);
  const double lightness = std::clamp(hsl.lightness() + delta, 0.0, 1.0);
  return HSL2RGB(HSL(hsl.hue(), hsl.saturation(), lightness));
}

std::int64_t readHexPiece(const std::string& hex, std::int64_t start) {
  // A piece that is no hex number, or is empty, counts as 0.
  return readInteger(StringExtension::getRange(hex, start, start + 2), 16).value_or(0);
}
}  // namespace

HSL RGB2HSL(const RGB& rgb) {
  const double r = rgb.red() / 255.0;
  const double g = rgb.green() / 255.0;
  const double b = rgb.blue() / 255.0;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double l = (max + min) / 2.0;
  // Greys have no hue. Leaving here also keeps the divisions below from a zero divisor, since
  // black and white are greys too.
  if (max == min) return HSL(0.0, 0.0, l);
  const double d = max - min;
  const double s = l > 0.5 ? d / (2.0 - max - min) : d / (max + min);
  double h = 0.0;
  // The hue is counted in sixths of a turn from the largest channel; adding 6 keeps it from going
  // negative. For (255, 128, 0), h is 0.50196, which gives 30.1176 degrees.
  if (max == r)
    h = (g - b) / d + (g < b ? 6.0 : 0.0);
  else if (max == g)
    h = (b - r) / d + 2.0;
  else
    h = (r - g) / d + 4.0;
  return HSL(h / 6.0 * 360.0, s, l);
}

RGB HSL2RGB(const HSL& hsl) {
  const double h = bound01(hsl.hue(), 360.0);
  const double s = bound01(hsl.saturation() * 100.0, 100.0);
  const double l = bound01(hsl.lightness() * 100.0, 100.0);
  if (s == 0.0) return RGB(toChannel(l), toChannel(l), toChannel(l));
  // q and p are the highest and lowest channel, with l halfway between. For hue 30.1176,
  // saturation 1 and lightness 0.5, q is 1 and p is 0, which gives back (255, 128, 0).
  const double q = l < 0.5 ? (s + 1.0) * l : (l + s) - s * l;
  const double p = 2.0 * l - q;
  return RGB(toChannel(hue2channel(p, q, h + kOneThird)), toChannel(hue2channel(p, q, h)),
             toChannel(hue2channel(p, q, h - kOneThird)));
}

RGB darken(const RGB& rgb, std::int64_t amount) {
  return withLightness(rgb, -double(amount) / 255.0);
}

RGB lighten(const RGB& rgb, std::int64_t amount) {
  // Lightening black by 51 adds 0.2 to the lightness and gives (51, 51, 51).
  return withLightness(rgb, double(amount) / 255.0);
}

std::string shortHex(std::string_view text) {
  if (StringExtension::toLowerCase(text) == "transparent") return "transparent";
  std::string upper = StringExtension::toUpperCase(text);
  if (upper.find('#') != std::string::npos) upper = StringExtension::afterFirst(upper, "#");
  return StringExtension::slice(upper, -6);
}

RGB HEX2RGB(std::string_view text) {
  if (text == "null") return RGB(0, 0, 0);
  const std::string hex = shortHex(text);
  // A wrong length is only logged. "transparent" comes through here as well and ends as opaque
  // black, as none of its first three pairs is hex.
  if (utf16Length(hex) != 6)
    Logger::get("Colors").info("colors Invalid hex color " + std::string(text));
  // Cut in order: a text too short for a piece fails at that piece.
  const std::int64_t red = readHexPiece(hex, 0);
  const std::int64_t green = readHexPiece(hex, 2);
  const std::int64_t blue = readHexPiece(hex, 4);
  return RGB(red, green, blue);
}
