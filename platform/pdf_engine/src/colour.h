// Colours as the engine's colour spaces know them.
#pragma once

#include <array>

namespace pdfengine {

enum class ColourSpace { Gray, Rgb, Cmyk, Spot };

struct Colour {
  ColourSpace space = ColourSpace::Gray;
  std::array<double, 4> values{0, 0, 0, 0};  // gray: [0]; rgb: [0..2]; cmyk: [0..3]
  int spot = -1;                             // spot handle when space == Spot
  double tint = 1;                           // spot tint
};

}  // namespace pdfengine
