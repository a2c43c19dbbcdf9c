// Points, rectangles and affine matrices in PDF's [a b c d e f] form.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace pdfengine {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double llx = 0, lly = 0, urx = 0, ury = 0;
  double width() const { return urx - llx; }
  double height() const { return ury - lly; }
  Rect normalized() const {
    return {std::min(llx, urx), std::min(lly, ury), std::max(llx, urx), std::max(lly, ury)};
  }
};

// x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Matrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotation(double degrees) {
    const double r = degrees * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // Exact quarter turns keep the content stream free of rounding noise.
    if (std::fmod(degrees, 90.0) == 0) {
      cs = std::round(cs);
      sn = std::round(sn);
    }
    return {cs, sn, -sn, cs, 0, 0};
  }

  // This matrix applied first, then `after`.
  Matrix then(const Matrix& after) const {
    return {a * after.a + b * after.c,           a * after.b + b * after.d,
            c * after.a + d * after.c,           c * after.b + d * after.d,
            e * after.a + f * after.c + after.e, e * after.b + f * after.d + after.f};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

  // The bounding box of a rectangle's four transformed corners.
  Rect apply(const Rect& r) const {
    const std::array<Point, 4> corners{apply(Point{r.llx, r.lly}), apply(Point{r.urx, r.lly}),
                                       apply(Point{r.urx, r.ury}), apply(Point{r.llx, r.ury})};
    Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
      out.llx = std::min(out.llx, p.x);
      out.lly = std::min(out.lly, p.y);
      out.urx = std::max(out.urx, p.x);
      out.ury = std::max(out.ury, p.y);
    }
    return out;
  }

  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
};

}  // namespace pdfengine

namespace pdfengine {

inline Matrix inverse(const Matrix& m) {
  const double det = m.a * m.d - m.b * m.c;
  if (det == 0) return Matrix{};
  return {m.d / det,
          -m.b / det,
          -m.c / det,
          m.a / det,
          (m.c * m.f - m.d * m.e) / det,
          (m.b * m.e - m.a * m.f) / det};
}

}  // namespace pdfengine
