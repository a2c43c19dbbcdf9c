// Engine-level definitions behind the drawing handles.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <vector>

#include "colour.h"
#include "geometry.h"

namespace pdfengine {

// create_gstate: an /ExtGState made once per output document.
struct GStateDefinition {
  std::string entries;  // the dictionary's entries as PDF text
  std::optional<double> lineWidth;
};

// makespotcolor: a Separation colour space with its alternate colour.
struct SpotColourDefinition {
  std::string name;
  Colour alternate;  // gray, rgb or cmyk at full tint
};

// define_layer: an optional content group of one output document.
struct LayerDefinition {
  long long documentSerial = 0;
  QPDFObjectHandle ocg;
};

// add_path_point: a path kept for draw_path, in path coordinates.
struct PathSegment {
  enum Kind { Move, Line, Curve, Close } kind;
  Point p1, p2, p3;  // Curve: two control points and the end; else p1
};

struct PathDefinition {
  std::vector<PathSegment> segments;
  Point current;
  Point start;
  bool hasCurrent = false;
};

}  // namespace pdfengine
