// The part of the graphics state that the engine itself must know: the
// current transformation (for placing objects and cloning boxes) and the
// colours (the fill colour becomes a spot colour's alternate).
#pragma once

#include "colour.h"
#include "geometry.h"

namespace pdfengine {

struct GraphicsState {
  Matrix ctm;  // user space to default page space
  Colour fill;
  Colour stroke;
  double lineWidth = 1;
  int font = -1;  // set by setfont, used by show_xy
  double fontSize = 0;
};

}  // namespace pdfengine
