/*
 * Holds the data form of the drawable shapes. Their geometry comes in three forms: separate
 * optional coordinates, one text for Path, Polygon and Polyline, and a list of values for Shape.
 * Colour and line style are not fields here but belong to child tokens, so a shape's look travels
 * with its child list when it is copied or written. Coordinates are kept as given, with no check
 * that they are complete or in order.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_pdflib_tokens/token_base.h"

// Shapes build a path when they play and fill it, stroke it or leave it to
// the enclosing Strokefillcontext, as their Fill and Stroke children ask.

class Arc : public TokenBase<Arc, TokenType::Arc> {
 public:
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> radius;
  std::optional<ScriptValue> startAngle;
  std::optional<ScriptValue> endAngle;
  // Only the arc has this flag; it starts open and has no clip flag.
  bool closed = false;
  std::optional<std::string> comment;

  static const TokenFields<Arc>& fields();
};

class Circle : public TokenBase<Circle, TokenType::Circle> {
 public:
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> radius;
  // Circle, Ellipse, Path, Polyline and Rectangle have this flag, the other shapes do not, so
  // generic code cannot count on it.
  bool clip = false;
  std::optional<std::string> comment;

  static const TokenFields<Circle>& fields();
};

class Ellipse : public TokenBase<Ellipse, TokenType::Ellipse> {
 public:
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> radiusx;
  std::optional<ScriptValue> radiusy;
  bool clip = false;
  std::optional<std::string> comment;

  static const TokenFields<Ellipse>& fields();
};

class Line : public TokenBase<Line, TokenType::Line> {
 public:
  Line() = default;
  // Children and comment may be left out: Line(10.0, 20.0, 110.0, 20.0) sets llx 10, lly 20, urx
  // 110 and ury 20 and has an empty child list. A coordinate can be passed as std::nullopt to
  // leave it unset.
  Line(std::optional<ScriptValue> llx, std::optional<ScriptValue> lly,
       std::optional<ScriptValue> urx, std::optional<ScriptValue> ury, TokenList children = {},
       std::optional<std::string> comment = std::nullopt)
      : TokenBase(std::move(children)),
        llx(std::move(llx)),
        lly(std::move(lly)),
        urx(std::move(urx)),
        ury(std::move(ury)),
        comment(std::move(comment)) {}

  std::optional<ScriptValue> llx;
  std::optional<ScriptValue> lly;
  std::optional<ScriptValue> urx;
  std::optional<ScriptValue> ury;
  std::optional<std::string> comment;

  static const TokenFields<Line>& fields();
};

// An outline in SVG path-data notation.
class Path : public TokenBase<Path, TokenType::Path> {
 public:
  std::string path;
  std::optional<ScriptValue> options;
  bool clip = false;
  std::optional<std::string> comment;

  static const TokenFields<Path>& fields();
};

class Polygon : public TokenBase<Polygon, TokenType::Polygon> {
 public:
  std::string points;
  std::optional<std::string> comment;

  static const TokenFields<Polygon>& fields();
};

class Polyline : public TokenBase<Polyline, TokenType::Polyline> {
 public:
  std::string points;
  bool clip = false;
  std::optional<std::string> comment;

  static const TokenFields<Polyline>& fields();
};

class Rectangle : public TokenBase<Rectangle, TokenType::Rectangle> {
 public:
  Rectangle() = default;
  // Takes plain values where Line takes optionals, so a rectangle built this way has all four
  // corners set. It has no parameter for children; they are added to the list afterwards.
  Rectangle(ScriptValue llx, ScriptValue lly, ScriptValue urx, ScriptValue ury)
      : llx(std::move(llx)), lly(std::move(lly)), urx(std::move(urx)), ury(std::move(ury)) {}

  std::optional<ScriptValue> llx;
  std::optional<ScriptValue> lly;
  std::optional<ScriptValue> urx;
  std::optional<ScriptValue> ury;
  std::optional<ScriptValue> radius;
  bool clip = false;
  std::optional<std::string> comment;

  static const TokenFields<Rectangle>& fields();
};

// A closed figure through the coordinates x1, y1, x2, y2, ...
class Shape : public TokenBase<Shape, TokenType::Shape> {
 public:
  // A missing list is distinct from an empty one. The values alternate, so the corners (0, 0),
  // (50, 0) and (50, 50) are the six entries 0, 0, 50, 0, 50, 50, and an odd count would leave the
  // last x without its y.
  std::optional<std::vector<ScriptValue>> points;
  std::optional<std::string> comment;

  static const TokenFields<Shape>& fields();
};

class Triangle : public TokenBase<Triangle, TokenType::Triangle> {
 public:
  Triangle() = default;
  // The coordinates go in pairs, and the first pair has no number: x, y, then x2, y2, then x3, y3.
  // All six share one type, so a mixed-up order still compiles.
  Triangle(std::optional<ScriptValue> x, std::optional<ScriptValue> y,
           std::optional<ScriptValue> x2, std::optional<ScriptValue> y2,
           std::optional<ScriptValue> x3, std::optional<ScriptValue> y3, TokenList children = {},
           std::optional<std::string> comment = std::nullopt)
      : TokenBase(std::move(children)),
        x(std::move(x)),
        y(std::move(y)),
        x2(std::move(x2)),
        y2(std::move(y2)),
        x3(std::move(x3)),
        y3(std::move(y3)),
        comment(std::move(comment)) {}

  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> x2;
  std::optional<ScriptValue> y2;
  std::optional<ScriptValue> x3;
  std::optional<ScriptValue> y3;
  std::optional<std::string> comment;

  static const TokenFields<Triangle>& fields();
};
