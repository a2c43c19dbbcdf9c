#pragma once

#include "pkg_pdflib/generator/drawing_state_players.h"
#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Shape players. Each opens a drawing context when it begins, builds its path
// when it ends (after its Fill and Stroke children have played), then paints
// it and closes the context. A clipping Circle, Ellipse or Rectangle makes its
// path the clipping path and leaves the graphics state unsaved, so the clip
// holds until an enclosing restore.

// A shape of the common kind: open, build, paint, close.
template <class Data>
class ShapePlayerForm : public PlayerForm<Data>, public GraphicsFlags {
 public:
  void onBegin() override;
  void onEnd() override;

 protected:
  // Adds the shape's outline to the current path.
  virtual void buildPath() = 0;
};

class ArcPlayer : public ShapePlayerForm<Arc> {
 protected:
  void buildPath() override;
};

class CirclePlayer : public ShapePlayerForm<Circle> {
 public:
  void onBegin() override;
  void onEnd() override;

 protected:
  void buildPath() override;
};

class EllipsePlayer : public ShapePlayerForm<Ellipse> {
 public:
  void onBegin() override;
  void onEnd() override;

 protected:
  void buildPath() override;
};

class LinePlayer : public ShapePlayerForm<Line> {
 protected:
  void buildPath() override;
};

class PathPlayer : public ShapePlayerForm<Path> {
 protected:
  void buildPath() override;
};

class PolygonPlayer : public ShapePlayerForm<Polygon> {
 protected:
  void buildPath() override;
};

class PolylinePlayer : public ShapePlayerForm<Polyline> {
 protected:
  void buildPath() override;
};

class RectanglePlayer : public ShapePlayerForm<Rectangle> {
 public:
  void onBegin() override;
  void onEnd() override;

 protected:
  void buildPath() override;
};

class ShapePlayer : public ShapePlayerForm<Shape> {
 protected:
  void buildPath() override;
};

class TrianglePlayer : public ShapePlayerForm<Triangle> {
 public:
  // A played triangle is not copied: fails with "not allowed".
  TokenPtr copyWith() const override;

 protected:
  void buildPath() override;
};
