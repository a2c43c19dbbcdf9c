/*
 * Measures the contrast between colours and adjusts a colour until it can be read on given
 * backgrounds. kivLegibleOn tests candidates through reaches, which compares luminances by
 * kivContrastRatio. Alpha plays no part in the ratio, so translucent colours are to be flattened
 * with kivComposite first.
 */
#include "pkg_themes/kiv_contrast.h"

#include <algorithm>
#include <cmath>

#include "pkg_colors/color_conversions.h"

namespace {

double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The worst background decides; with no backgrounds the answer is true.
bool reaches(KivColor color, std::initializer_list<KivColor> backgrounds, double ratio) {
  return std::all_of(backgrounds.begin(), backgrounds.end(), [&](KivColor background) {
    return kivContrastRatio(color, background) >= ratio;
  });
}

}  // namespace

double kivRelativeLuminance(KivColor color) {
  return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) +
         0.0722 * linear(color.blue());
}

// The order of the arguments does not matter: equal colours give 1, black and white 1.05 / 0.05 =
// 21.
double kivContrastRatio(KivColor a, KivColor b) {
  const double la = kivRelativeLuminance(a);
  const double lb = kivRelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background counts as opaque: white at alpha 128 over black gives 128 per channel.
KivColor kivComposite(KivColor color, KivColor background) {
  const double a = color.alpha() / 255.0;
  auto mix = [a](int top, int bottom) {
    return static_cast<std::uint32_t>(std::lround(top * a + bottom * (1 - a)));
  };
  return KivColor(0xFF000000u | mix(color.red(), background.red()) << 16 |
                  mix(color.green(), background.green()) << 8 |
                  mix(color.blue(), background.blue()));
}

KivColor kivLegibleOn(KivColor color, std::initializer_list<KivColor> backgrounds, double ratio) {
  const KivColor opaque = color.withAlpha(0xFF);
  // An empty list ends here too, so the fallback below always has a first background.
  if (reaches(opaque, backgrounds, ratio)) return opaque;
  const HSL hsl = RGB2HSL(ColorExtension::toRGB(opaque));
  // One step of lightness at a time, lighter and darker alike.
  for (int step = 1; step <= 100; ++step) {
    // From lightness 0.30 the tries are 0.31, 0.29, 0.32 and so on, so the result stays as near
    // the original as possible.
    for (int sign : {1, -1}) {
      const double lightness = hsl.lightness() + sign * step / 100.0;
      if (lightness < 0 || lightness > 1) continue;
      const HSL candidate(hsl.hue(), hsl.saturation(), lightness);
      const KivColor shifted = RgbExtension::toColor(HSL2RGB(candidate)).withAlpha(0xFF);
      if (reaches(shifted, backgrounds, ratio)) return shifted;
    }
  }
  return ColorExtension::mostContrastingBlackOrWhite(*backgrounds.begin());
}
