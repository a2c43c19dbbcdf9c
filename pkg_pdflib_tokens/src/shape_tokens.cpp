/*
 * Gives each geometric shape its table of JSON keys, members and reader defaults. Most coordinates
 * and radii have no fallback value, so a missing one is not replaced by 0 through the table. Flags
 * such as clip and closed read as false when missing or null. Adding a member to a shape class has
 * no effect on its JSON form until it gets an entry here.
 */
#include "pkg_pdflib_tokens/shape_tokens.h"

// Has closed where Circle and Ellipse have clip, so a "clip" key is not picked up for an arc.
const TokenFields<Arc>& Arc::fields() {
  static const TokenFields<Arc> table{
      {"x", &Arc::x},
      {"y", &Arc::y},
      {"radius", &Arc::radius},
      {"startAngle", &Arc::startAngle},
      {"endAngle", &Arc::endAngle},
      {"closed", &Arc::closed, false},
      {"comment", &Arc::comment},
  };
  return table;
}

const TokenFields<Circle>& Circle::fields() {
  static const TokenFields<Circle> table{
      {"x", &Circle::x},
      {"y", &Circle::y},
      {"radius", &Circle::radius},
      {"clip", &Circle::clip, false},
      {"comment", &Circle::comment},
  };
  return table;
}

// The two radii are separate keys. A "radius" key as used by Circle is not split into both.
const TokenFields<Ellipse>& Ellipse::fields() {
  static const TokenFields<Ellipse> table{
      {"x", &Ellipse::x},
      {"y", &Ellipse::y},
      {"radiusx", &Ellipse::radiusx},
      {"radiusy", &Ellipse::radiusy},
      {"clip", &Ellipse::clip, false},
      {"comment", &Ellipse::comment},
  };
  return table;
}

const TokenFields<Line>& Line::fields() {
  static const TokenFields<Line> table{
      {"llx", &Line::llx}, {"lly", &Line::lly},         {"urx", &Line::urx},
      {"ury", &Line::ury}, {"comment", &Line::comment},
  };
  return table;
}

const TokenFields<Path>& Path::fields() {
  static const TokenFields<Path> table{
      {"path", &Path::path, ""},
      {"options", &Path::options},
      {"clip", &Path::clip, false},
      {"comment", &Path::comment},
  };
  return table;
}

// No clip entry, although Polyline below has one, so the flag cannot be set on a polygon through
// its table.
const TokenFields<Polygon>& Polygon::fields() {
  static const TokenFields<Polygon> table{
      {"points", &Polygon::points, ""},
      {"comment", &Polygon::comment},
  };
  return table;
}

const TokenFields<Polyline>& Polyline::fields() {
  static const TokenFields<Polyline> table{
      {"points", &Polyline::points, ""},
      {"clip", &Polyline::clip, false},
      {"comment", &Polyline::comment},
  };
  return table;
}

// The corners are read as given: no entry compares llx with urx or swaps them.
const TokenFields<Rectangle>& Rectangle::fields() {
  static const TokenFields<Rectangle> table{
      {"llx", &Rectangle::llx},         {"lly", &Rectangle::lly},
      {"urx", &Rectangle::urx},         {"ury", &Rectangle::ury},
      {"radius", &Rectangle::radius},   {"clip", &Rectangle::clip, false},
      {"comment", &Rectangle::comment},
  };
  return table;
}

// Here points has no fallback value, while in Polygon and Polyline the same key falls back to a
// text.
const TokenFields<Shape>& Shape::fields() {
  static const TokenFields<Shape> table{
      {"points", &Shape::points},
      {"comment", &Shape::comment},
  };
  return table;
}

// The three corners are six independent entries, the first without a number. A missing coordinate
// is not derived from the others.
const TokenFields<Triangle>& Triangle::fields() {
  static const TokenFields<Triangle> table{
      {"x", &Triangle::x},
      {"y", &Triangle::y},
      {"x2", &Triangle::x2},
      {"y2", &Triangle::y2},
      {"x3", &Triangle::x3},
      {"y3", &Triangle::y3},
      {"comment", &Triangle::comment},
  };
  return table;
}
