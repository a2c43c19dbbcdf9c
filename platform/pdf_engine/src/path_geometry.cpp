/*
 * Splits an elliptical arc into cubic pieces of at most 90 degrees, each starting where the one
 * before ended.
 */
#include "path_geometry.h"

#include <cmath>

namespace pdfengine {

Point arcPoint(double cx, double cy, double rx, double ry, double degrees) {
  const double r = degrees * M_PI / 180.0;
  return {cx + rx * std::cos(r), cy + ry * std::sin(r)};
}

std::vector<Bezier> arcBeziers(double cx, double cy, double rx, double ry, double a, double b,
                               bool ccw) {
  // Sweep in the drawing direction, at most a full turn.
  double sweep = ccw ? b - a : a - b;
  while (sweep < 0) sweep += 360;
  if (sweep > 360) sweep = std::fmod(sweep, 360.0);
  // Angles whole turns apart draw a full ellipse: 0 to 720 reduces to 0, then becomes 360.
  if (sweep == 0 && a != b) sweep = 360;
  // The small tolerance keeps rounding noise above 90 degrees from adding a piece.
  const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / 90.0 - 1e-9)));
  const double step = (ccw ? sweep : -sweep) / pieces * M_PI / 180.0;
  // Handle length on a unit circle, about 0.5523 for 90 degrees; it turns negative clockwise,
  // which reverses the tangents.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  std::vector<Bezier> out;
  double t = a * M_PI / 180.0;
  for (int i = 0; i < pieces; ++i) {
    const double t2 = t + step;
    const double c0 = std::cos(t), s0 = std::sin(t), c1 = std::cos(t2), s1 = std::sin(t2);
    out.push_back(Bezier{{cx + rx * (c0 - k * s0), cy + ry * (s0 + k * c0)},
                         {cx + rx * (c1 + k * s1), cy + ry * (s1 - k * c1)},
                         {cx + rx * c1, cy + ry * s1}});
    t = t2;
  }
  return out;
}

}  // namespace pdfengine
