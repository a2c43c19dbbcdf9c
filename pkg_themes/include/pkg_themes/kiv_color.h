#pragma once

#include <cstdint>
#include <string_view>

#include "pkg_colors/rgb.h"

// A screen colour: 8-bit alpha, red, green and blue in one ARGB value.
struct KivColor {
  std::uint32_t argb = 0xFF000000;

  constexpr KivColor() = default;
  constexpr KivColor(std::uint32_t value) : argb(value) {}  // NOLINT: colours read as ARGB

  constexpr int alpha() const { return (argb >> 24) & 0xFF; }
  constexpr int red() const { return (argb >> 16) & 0xFF; }
  constexpr int green() const { return (argb >> 8) & 0xFF; }
  constexpr int blue() const { return argb & 0xFF; }
  constexpr KivColor withAlpha(int alpha) const {
    return KivColor((std::uint32_t(alpha & 0xFF) << 24) | (argb & 0x00FFFFFF));
  }
  constexpr bool operator==(const KivColor&) const = default;
};

inline constexpr KivColor kKivWhite{0xFFFFFFFF};
inline constexpr KivColor kKivBlack{0xFF000000};
inline constexpr KivColor kKivTransparent{0x00000000};

// Colour operations of the screens.
namespace ColorExtension {

// The colour model's RGB with the same channels and alpha.
RGB toRGB(KivColor color);
// The grey of the colour (0.299 R + 0.587 G + 0.114 B, whole part), alpha kept.
KivColor monochrome(KivColor color);
// Opaque white for a grey level below 161, opaque black otherwise.
KivColor mostContrastingBlackOrWhite(KivColor color);
// Lowers the lightness (HSL) by round(amount × 100 / 255) / 255, within 0..1;
// `amount` is 0 to 255. The alpha is kept.
KivColor darken(KivColor color, int amount);
// Raises the lightness by 29 / 255 (the amount 75), alpha kept.
KivColor lighten(KivColor color);
// An opaque colour derived from a text: a 31-based hash of its UTF-16 code
// units, of which bits 16-23 give red, bits 0-7 green and bits 8-15 blue.
KivColor fromText(std::string_view text);

}  // namespace ColorExtension

namespace RgbExtension {

// The screen colour of an RGB: alpha taken modulo 256, channels clamped.
KivColor toColor(const RGB& rgb);

}  // namespace RgbExtension
