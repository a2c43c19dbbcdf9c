#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace feedback_overlay {

// An owned cairo surface, released with its last owner.
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct SketchPoint {
  double x = 0;
  double y = 0;
};

// The pen: an opaque colour (channels 0..255) and the line width, in the
// units of the surface the sketch is painted on.
struct Pen {
  unsigned char red = 0xE5;
  unsigned char green = 0x1C;
  unsigned char blue = 0x23;
  double width = 12;
};

// The operator's freehand strokes over a screenshot, in the screenshot's
// own pixel coordinates.
class FeedbackSketch {
 public:
  explicit FeedbackSketch(Pen pen = {}) : pen_(pen) {}

  void beginStroke(SketchPoint at);
  // Adds a point to the stroke begun last; ignored when none was begun.
  void extendStroke(SketchPoint to);
  void undoStroke();
  void clear();

  const Pen& pen() const { return pen_; }
  const std::vector<std::vector<SketchPoint>>& strokes() const { return strokes_; }

  // Draws every stroke with round caps and joins; a stroke of one point is a
  // dot of the pen's width.
  void paint(cairo_t* cairo) const;

 private:
  Pen pen_;
  std::vector<std::vector<SketchPoint>> strokes_;
};

// A copy of the screenshot with the strokes drawn over it.
Surface annotated(cairo_surface_t* screenshot, const FeedbackSketch& sketch);

// The image as PNG bytes. Throws std::runtime_error when it cannot be
// encoded.
std::string pngBytes(cairo_surface_t* image);

}  // namespace feedback_overlay
