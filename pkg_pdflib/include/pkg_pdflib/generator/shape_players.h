#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Shape players.

class ArcPlayer : public PlayerForm<Arc> {};

class CirclePlayer : public PlayerForm<Circle> {};

class EllipsePlayer : public PlayerForm<Ellipse> {};

class LinePlayer : public PlayerForm<Line> {};

class PathPlayer : public PlayerForm<Path> {};

class PolygonPlayer : public PlayerForm<Polygon> {};

class PolylinePlayer : public PlayerForm<Polyline> {};

class RectanglePlayer : public PlayerForm<Rectangle> {};

class ShapePlayer : public PlayerForm<Shape> {};

class TrianglePlayer : public PlayerForm<Triangle> {};
