#pragma once

#include <initializer_list>

#include "pkg_themes/kiv_color.h"

// Legibility of colours on screen, by the relative luminance of sRGB.
//
// Text needs 4.5:1 against its background, icons and frame lines 3:1.
inline constexpr double kKivTextContrast = 4.5;
inline constexpr double kKivGraphicContrast = 3.0;

// The relative luminance (0 black to 1 white) of an opaque colour.
double kivRelativeLuminance(KivColor color);
// The contrast ratio of two opaque colours, 1 to 21.
double kivContrastRatio(KivColor a, KivColor b);
// `color` laid over the opaque `background` at its own alpha.
KivColor kivComposite(KivColor color, KivColor background);
// `color` when it reaches `ratio` against every one of `backgrounds`; else
// the colour of the same hue and saturation whose lightness is nearest to
// its own and does; else black or white, whichever contrasts more with the
// first background. The result is opaque.
KivColor kivLegibleOn(KivColor color, std::initializer_list<KivColor> backgrounds, double ratio);
