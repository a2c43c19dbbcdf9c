/*
 * Records freehand strokes as lists of points, paints them with cairo and turns the result into
 * PNG bytes. The same paint() serves the live canvas and the annotated copy, so both show the same
 * drawing.
 */
#include "feedback_overlay/feedback_sketch.h"

#include <stdexcept>

namespace feedback_overlay {

void FeedbackSketch::beginStroke(SketchPoint at) {
  // A stroke starts with its first point and is never empty, which paint() relies on when it reads
  // front().
  strokes_.push_back({at});
}

void FeedbackSketch::extendStroke(SketchPoint to) {
  if (!strokes_.empty()) strokes_.back().push_back(to);
}

void FeedbackSketch::undoStroke() {
  if (!strokes_.empty()) strokes_.pop_back();
}

void FeedbackSketch::clear() {
  strokes_.clear();
}

void FeedbackSketch::paint(cairo_t* cairo) const {
  cairo_save(cairo);
  cairo_set_source_rgb(cairo, pen_.red / 255.0, pen_.green / 255.0, pen_.blue / 255.0);
  // The width follows the context's scale: 12 on a canvas scaled by 0.5 shows as 6.
  cairo_set_line_width(cairo, pen_.width);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
  for (const auto& stroke : strokes_) {
    // Starting with a line of no length makes a single press a round dot.
    cairo_move_to(cairo, stroke.front().x, stroke.front().y);
    for (const SketchPoint& point : stroke) cairo_line_to(cairo, point.x, point.y);
    cairo_stroke(cairo);
  }
  cairo_restore(cairo);
}

namespace {

// Cairo delivers the file in pieces; the explicit length keeps zero bytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Surface annotated(cairo_surface_t* screenshot, const FeedbackSketch& sketch) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           cairo_image_surface_get_width(screenshot),
                                           cairo_image_surface_get_height(screenshot)));
  cairo_t* cairo = cairo_create(image.get());
  cairo_set_source_surface(cairo, screenshot, 0, 0);
  // SOURCE copies the pixels with their alpha unchanged; OVER then blends the strokes' soft edges
  // into them.
  cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cairo);
  cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
  sketch.paint(cairo);
  cairo_destroy(cairo);
  cairo_surface_flush(image.get());
  return image;
}

std::string pngBytes(cairo_surface_t* image) {
  std::string png;
  // A surface that could not be created carries its error here, so it is reported instead of
  // written.
  cairo_status_t status = cairo_surface_status(image);
  if (status == CAIRO_STATUS_SUCCESS) {
    status = cairo_surface_write_to_png_stream(image, appendBytes, &png);
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("The screenshot cannot be saved: ") +
                             cairo_status_to_string(status));
  }
  return png;
}

}  // namespace feedback_overlay
