#include "image/vector_graphics.h"

#include <cairo-pdf.h>
#include <librsvg/rsvg.h>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine_error.h"
#include "imported.h"

namespace pdfengine {
namespace {

// CSS pixels are 1/96 inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;

struct GObjectRef {
  RsvgHandle* handle = nullptr;
  GFile* file = nullptr;
  GError* error = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cairo = nullptr;
  ~GObjectRef() {
    if (cairo != nullptr) cairo_destroy(cairo);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (error != nullptr) g_error_free(error);
    if (handle != nullptr) g_object_unref(handle);
    if (file != nullptr) g_object_unref(file);
  }
};

cairo_status_t appendPdf(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

[[noreturn]] void cannotDraw(const std::string& shown, const std::string& why) {
  throw EngineError(kErrFile, "SVG file '" + shown + "' cannot be used (" + why + ")");
}

}  // namespace

std::unique_ptr<VectorGraphics> loadSvg(const std::string& path, const std::string& shown) {
  if (::access(path.c_str(), R_OK) != 0)
    throw EngineError(kErrFile, "Couldn't open SVG file '" + shown + "' for reading (" +
                                    systemErrorText(errno) + ")");
  GObjectRef refs;
  refs.file = g_file_new_for_path(path.c_str());
  refs.handle =
      rsvg_handle_new_from_gfile_sync(refs.file, RSVG_HANDLE_FLAGS_NONE, nullptr, &refs.error);
  if (refs.handle == nullptr) {
    const std::string why = refs.error != nullptr ? refs.error->message : "unreadable";
    if (refs.error != nullptr && refs.error->domain == G_IO_ERROR)
      throw EngineError(kErrFile,
                        "Couldn't open SVG file '" + shown + "' for reading (" + why + ")");
    cannotDraw(shown, why);
  }
  rsvg_handle_set_dpi(refs.handle, 96);
  double width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(refs.handle, &width, &height)) {
    // Without width and height the view box gives the size in pixels.
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(refs.handle, nullptr, nullptr, nullptr, nullptr,
                                         &hasViewBox, &viewBox);
    if (hasViewBox) {
      width = viewBox.width;
      height = viewBox.height;
    }
  }
  if (!(width > 0 && height > 0 && width < 1e6 && height < 1e6))
    cannotDraw(shown, "it has no usable size");

  const double pointsWide = width * kPointsPerPixel, pointsHigh = height * kPointsPerPixel;
  std::string drawn;
  refs.surface = cairo_pdf_surface_create_for_stream(appendPdf, &drawn, pointsWide, pointsHigh);
  refs.cairo = cairo_create(refs.surface);
  cairo_scale(refs.cairo, kPointsPerPixel, kPointsPerPixel);
  const RsvgRectangle viewport{0, 0, width, height};
  if (!rsvg_handle_render_document(refs.handle, refs.cairo, &viewport, &refs.error))
    cannotDraw(shown, refs.error != nullptr ? refs.error->message : "drawing failed");
  cairo_destroy(refs.cairo);
  refs.cairo = nullptr;
  cairo_surface_finish(refs.surface);
  if (cairo_surface_status(refs.surface) != CAIRO_STATUS_SUCCESS)
    cannotDraw(shown, cairo_status_to_string(cairo_surface_status(refs.surface)));

  std::shared_ptr<QPDF> pdf = newQuietPdf();
  // The input source owns the drawn file, which qpdf reads as long as the
  // parsed document lives.
  auto* buffer = new Buffer(drawn.size());
  std::copy(drawn.begin(), drawn.end(), buffer->getBuffer());
  drawn.clear();
  pdf->processInputSource(std::make_shared<BufferInputSource>(shown, buffer, true));
  auto graphics = std::make_unique<VectorGraphics>();
  graphics->filename = shown;
  graphics->page.pdf = pdf;
  graphics->page.filename = shown;
  graphics->page.page = pdf->getAllPages().at(0);
  graphics->page.pageNumber = 1;
  graphics->page.geometry = readPageGeometry(graphics->page.page);
  return graphics;
}

}  // namespace pdfengine
