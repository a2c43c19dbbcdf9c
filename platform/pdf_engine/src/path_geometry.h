// Curves as cubic Béziers: arcs, circles and ellipses.
#pragma once

#include <vector>

#include "geometry.h"

namespace pdfengine {

struct Bezier {
  Point c1, c2, end;
};

// Arc around (cx, cy) with radii rx, ry from angle a to angle b (degrees),
// counter-clockwise when `ccw`, else clockwise. The start point is not
// included; the caller moves or draws to it.
std::vector<Bezier> arcBeziers(double cx, double cy, double rx, double ry, double a, double b,
                               bool ccw);

Point arcPoint(double cx, double cy, double rx, double ry, double degrees);

}  // namespace pdfengine
