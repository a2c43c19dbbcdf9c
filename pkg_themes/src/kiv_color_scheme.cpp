/*
 * Turns one seed colour into a full set of interface colours. The seed's hue and chroma yield six
 * palettes, each a fixed hue and chroma, and each role then takes one tone of a palette, chosen by
 * brightness. KivHct::solve produces the actual colour for every tone.
 */
#include "pkg_themes/kiv_color_scheme.h"

#include <algorithm>

#include "pkg_themes/kiv_hct.h"

std::uint32_t KivTonalPalette::tone(double tone) const {
  return KivHct::solve(hue_, chroma_, tone);
}

// The error palette ignores the seed. The primary's chroma is raised to at least 48, so a dull
// seed still gives a vivid primary. The tertiary hue may pass 360, as 330 gives 390, which
// KivHct::solve wraps to 30.
KivCorePalette KivCorePalette::of(std::uint32_t seed) {
  const KivHct hct = KivHct::fromArgb(seed);
  return {
      .primary = {hct.hue, std::max(48.0, hct.chroma)},
      .secondary = {hct.hue, 16.0},
      .tertiary = {hct.hue + 60.0, 24.0},
      .neutral = {hct.hue, 4.0},
      .neutralVariant = {hct.hue, 8.0},
      .error = {25.0, 84.0},
  };
}

KivColorScheme KivColorScheme::fromSeed(std::uint32_t seed, KivBrightness brightness) {
  const KivCorePalette p = KivCorePalette::of(seed);
  // Tones of the roles: the light scheme's, and the dark scheme's mirror.
  const bool light = brightness == KivBrightness::light;
  // Text and ground stay legible through their distance in tone: primary 40 under onPrimary 100 in
  // the light scheme, 80 under 20 in the dark one. Change such pairs together.
  auto pick = [light](const KivTonalPalette& palette, int lightTone, int darkTone) {
    return palette.tone(light ? lightTone : darkTone);
  };
  KivColorScheme s;
  s.brightness = brightness;
  s.primary = pick(p.primary, 40, 80);
  s.onPrimary = pick(p.primary, 100, 20);
  s.primaryContainer = pick(p.primary, 90, 30);
  s.onPrimaryContainer = pick(p.primary, 10, 90);
  s.secondary = pick(p.secondary, 40, 80);
  s.onSecondary = pick(p.secondary, 100, 20);
  s.secondaryContainer = pick(p.secondary, 90, 30);
  s.onSecondaryContainer = pick(p.secondary, 10, 90);
  s.tertiary = pick(p.tertiary, 40, 80);
  s.onTertiary = pick(p.tertiary, 100, 20);
  s.tertiaryContainer = pick(p.tertiary, 90, 30);
  s.onTertiaryContainer = pick(p.tertiary, 10, 90);
  s.error = pick(p.error, 40, 80);
  s.onError = pick(p.error, 100, 20);
  s.errorContainer = pick(p.error, 90, 30);
  s.onErrorContainer = pick(p.error, 10, 90);
  s.background = pick(p.neutral, 99, 10);
  s.onBackground = pick(p.neutral, 10, 90);
  s.surface = pick(p.neutral, 99, 10);
  s.onSurface = pick(p.neutral, 10, 90);
  s.surfaceVariant = pick(p.neutralVariant, 90, 30);
  s.onSurfaceVariant = pick(p.neutralVariant, 30, 80);
  // A copy, so the primary must already be set.
  s.surfaceTint = s.primary;
  s.surfaceContainer = pick(p.neutral, 94, 12);
  s.outline = pick(p.neutralVariant, 50, 60);
  s.outlineVariant = pick(p.neutralVariant, 80, 30);
  // Tone 0 is black whatever the hue.
  s.shadow = p.neutral.tone(0);
  s.scrim = p.neutral.tone(0);
  s.inverseSurface = pick(p.neutral, 20, 90);
  s.onInverseSurface = pick(p.neutral, 95, 20);
  s.inversePrimary = pick(p.primary, 80, 40);
  return s;
}
