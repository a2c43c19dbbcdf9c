#pragma once

#include <cstdint>

// The tones of one hue and chroma.
class KivTonalPalette {
 public:
  KivTonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}
  // The colour of the palette at `tone` (0 black to 100 white).
  std::uint32_t tone(double tone) const;
  double hue() const { return hue_; }
  double chroma() const { return chroma_; }

 private:
  double hue_;
  double chroma_;
};

// The five key palettes derived from one seed colour, and the error palette:
// primary at the seed's hue with a chroma of at least 48, secondary at chroma
// 16, tertiary 60 degrees further at chroma 24, the neutral and neutral-variant
// palettes at chroma 4 and 8, the error palette at hue 25, chroma 84.
struct KivCorePalette {
  KivTonalPalette primary;
  KivTonalPalette secondary;
  KivTonalPalette tertiary;
  KivTonalPalette neutral;
  KivTonalPalette neutralVariant;
  KivTonalPalette error;

  static KivCorePalette of(std::uint32_t seed);
};

enum class KivBrightness { light, dark };

// The colour roles of a theme, as ARGB values.
struct KivColorScheme {
  KivBrightness brightness = KivBrightness::light;
  std::uint32_t primary = 0;
  std::uint32_t onPrimary = 0;
  std::uint32_t primaryContainer = 0;
  std::uint32_t onPrimaryContainer = 0;
  std::uint32_t secondary = 0;
  std::uint32_t onSecondary = 0;
  std::uint32_t secondaryContainer = 0;
  std::uint32_t onSecondaryContainer = 0;
  std::uint32_t tertiary = 0;
  std::uint32_t onTertiary = 0;
  std::uint32_t tertiaryContainer = 0;
  std::uint32_t onTertiaryContainer = 0;
  std::uint32_t error = 0;
  std::uint32_t onError = 0;
  std::uint32_t errorContainer = 0;
  std::uint32_t onErrorContainer = 0;
  std::uint32_t background = 0;
  std::uint32_t onBackground = 0;
  std::uint32_t surface = 0;
  std::uint32_t onSurface = 0;
  std::uint32_t surfaceVariant = 0;
  std::uint32_t onSurfaceVariant = 0;
  std::uint32_t surfaceTint = 0;
  std::uint32_t surfaceContainer = 0;
  std::uint32_t outline = 0;
  std::uint32_t outlineVariant = 0;
  std::uint32_t shadow = 0;
  std::uint32_t scrim = 0;
  std::uint32_t inverseSurface = 0;
  std::uint32_t onInverseSurface = 0;
  std::uint32_t inversePrimary = 0;

  // The scheme of the design system seeded from one colour.
  static KivColorScheme fromSeed(std::uint32_t seed, KivBrightness brightness);

  bool operator==(const KivColorScheme&) const = default;
};

// The seed of the toolkit's standard theme.
inline constexpr std::uint32_t kKivBaselineSeed = 0xFF6750A4;
