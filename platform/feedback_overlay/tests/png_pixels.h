#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "feedback_overlay/feedback_sketch.h"

namespace feedback_overlay {

// The pixel at (x, y) of an ARGB32 image, as 0xAARRGGBB.
inline uint32_t pixelAt(cairo_surface_t* image, int x, int y) {
  uint32_t pixel = 0;
  std::memcpy(
      &pixel,
      cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + x * 4, 4);
  return pixel;
}

// The image that PNG bytes hold; a surface in an error state when they hold
// none.
inline Surface decodePng(const std::string& png) {
  std::string_view rest(png);
  return Surface(cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* unread = static_cast<std::string_view*>(closure);
        if (unread->size() < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, unread->data(), length);
        unread->remove_prefix(length);
        return CAIRO_STATUS_SUCCESS;
      },
      &rest));
}

// The pen's colour, as the strokes' pixels hold it.
constexpr uint32_t kPenPixel = 0xFFE51C23;

}  // namespace feedback_overlay
