/*
 * Derives colours from other colours and from text, by way of the RGB type. The colour operations
 * convert with toRGB, let the colour model do the work and return through toColor, after which
 * darken and lighten put the input's alpha back. fromText needs no input colour: it hashes a
 * string, so equal texts get equal colours.
 */
#include "pkg_themes/kiv_color.h"

#include <cmath>
#include <cstdint>

#include "pkg_colors/color_conversions.h"
#include "pkg_core/utf16.h"

namespace {

// The percentage of the colour model's lightness steps that `amount` (0..255)
// stands for.
std::int64_t percentOf(int amount) {
  // An amount of 75 gives 29.4 and rounds to 29, the percentage lighten uses.
  return std::llround(amount * 100.0 / 255.0);
}

constexpr std::int64_t kLightenPercent = 29;

}  // namespace

namespace ColorExtension {

RGB toRGB(KivColor color) {
  return RGB(color.red(), color.green(), color.blue(), color.alpha());
}

KivColor monochrome(KivColor color) {
  return RgbExtension::toColor(toRGB(color).monochrome());
}

KivColor mostContrastingBlackOrWhite(KivColor color) {
  return RgbExtension::toColor(toRGB(color).mostContrastingBlackOrWhite());
}

KivColor darken(KivColor color, int amount) {
  return RgbExtension::toColor(::darken(toRGB(color), percentOf(amount))).withAlpha(color.alpha());
}

KivColor lighten(KivColor color) {
  return RgbExtension::toColor(::lighten(toRGB(color), kLightenPercent)).withAlpha(color.alpha());
}

KivColor fromText(std::string_view text) {
  // 64-bit two's-complement arithmetic that wraps on overflow.
  std::uint64_t hash = 0;
  for (char16_t unit : toUtf16(text)) hash = hash * 31u + unit;
  const std::int64_t signedHash = static_cast<std::int64_t>(hash);
  // A negative hash counts by its magnitude, and an empty text leaves 0, opaque black.
  const std::uint64_t magnitude = signedHash < 0 ? 0u - hash : hash;
  const std::uint32_t c = static_cast<std::uint32_t>(magnitude % 0x1000000u);
  const std::uint32_t red = (c >> 16) & 0xFF;
  // Green takes the lowest byte and blue the middle one: "a" hashes to 0x61 and becomes
  // 0xFF006100.
  const std::uint32_t green = c & 0xFF;
  const std::uint32_t blue = (c >> 8) & 0xFF;
  return KivColor(0xFF000000u | (red << 16) | (green << 8) | blue);
}

}  // namespace ColorExtension

namespace RgbExtension {

KivColor toColor(const RGB& rgb) {
  // Wraps negative values too: -1 becomes 255, and 256 becomes 0.
  const std::int64_t alpha = ((rgb.alpha() % 256) + 256) % 256;
  // RGB reads its channels clamped to 0..255.
  return KivColor((std::uint32_t(alpha) << 24) | (std::uint32_t(rgb.red()) << 16) |
                  (std::uint32_t(rgb.green()) << 8) | std::uint32_t(rgb.blue()));
}

}  // namespace RgbExtension
