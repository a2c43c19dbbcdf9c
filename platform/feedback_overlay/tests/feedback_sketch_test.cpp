#include "feedback_overlay/feedback_sketch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "png_pixels.h"

namespace feedback_overlay {
namespace {

// A screenshot whose every pixel differs from its neighbours: red follows x,
// green follows y, blue mixes both.
Surface patternedScreenshot(int width, int height) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = 0xFF000000u | (x % 256) << 16 | (y % 256) << 8 | ((x * 7 + y) % 256);
      std::memcpy(data + y * stride + x * 4, &pixel, 4);
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

TEST(Annotated, StrokesLandWhereTheyWereDrawnAndNothingElseChanges) {
  const Surface shot = patternedScreenshot(300, 180);
  FeedbackSketch sketch(Pen{.width = 12});
  // An L across the image and a single press (a dot).
  sketch.beginStroke({30, 60});
  sketch.extendStroke({150, 60});
  sketch.extendStroke({150, 150});
  sketch.beginStroke({250, 30});
  // A stroke that leaves the image is cut at its edge.
  sketch.beginStroke({280, 170});
  sketch.extendStroke({400, 170});

  const Surface result = decodePng(pngBytes(annotated(shot.get(), sketch).get()));
  ASSERT_EQ(cairo_surface_status(result.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(result.get()), 300);
  ASSERT_EQ(cairo_image_surface_get_height(result.get()), 180);

  const std::pair<int, int> onStrokes[] = {{30, 60},   {90, 60},   {150, 60}, {150, 100},
                                           {150, 150}, {90, 56},   {90, 64},  {250, 30},
                                           {254, 30},  {299, 170}, {285, 174}};
  for (const auto& [x, y] : onStrokes) {
    EXPECT_EQ(pixelAt(result.get(), x, y), kPenPixel) << x << "," << y;
  }
  // Pixels whose centres lie well inside the pen's width (12) are the pen's
  // colour; those beyond it plus a pixel of smoothing are the screenshot's
  // own.
  auto distanceToStrokes = [](int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    auto toSegment = [&](double ax, double ay, double bx, double by) {
      const double dx = bx - ax, dy = by - ay;
      double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
      t = std::max(0.0, std::min(1.0, t));
      return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    return std::min({toSegment(30, 60, 150, 60), toSegment(150, 60, 150, 150),
                     std::hypot(px - 250, py - 30), toSegment(280, 170, 400, 170)});
  };
  int changed = 0;
  int notPen = 0;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 300; ++x) {
      const double distance = distanceToStrokes(x, y);
      const uint32_t pixel = pixelAt(result.get(), x, y);
      if (distance > 7 && pixel != pixelAt(shot.get(), x, y)) ++changed;
      if (distance < 5 && pixel != kPenPixel) ++notPen;
    }
  }
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(notPen, 0);
}

TEST(FeedbackSketch, UndoTakesBackTheLastStrokeAndClearAll) {
  const Surface shot = patternedScreenshot(60, 60);
  FeedbackSketch sketch;
  sketch.extendStroke({5, 5});  // no stroke begun: nothing to extend
  EXPECT_TRUE(sketch.strokes().empty());
  sketch.beginStroke({10, 10});
  sketch.extendStroke({50, 10});
  sketch.beginStroke({10, 40});
  sketch.extendStroke({50, 40});
  sketch.undoStroke();
  ASSERT_EQ(sketch.strokes().size(), 1u);
  Surface result = decodePng(pngBytes(annotated(shot.get(), sketch).get()));
  EXPECT_EQ(pixelAt(result.get(), 30, 10), kPenPixel);
  EXPECT_EQ(pixelAt(result.get(), 30, 40), pixelAt(shot.get(), 30, 40));

  sketch.clear();
  result = decodePng(pngBytes(annotated(shot.get(), sketch).get()));
  EXPECT_EQ(pixelAt(result.get(), 30, 10), pixelAt(shot.get(), 30, 10));
  sketch.undoStroke();  // nothing left: no effect
  EXPECT_TRUE(sketch.strokes().empty());
}

}  // namespace
}  // namespace feedback_overlay
