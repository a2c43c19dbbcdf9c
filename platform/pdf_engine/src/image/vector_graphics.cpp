#include "image/vector_graphics.h"

#include <cairo-pdf.h>
#include <librsvg/rsvg.h>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include <algorithm>
#include <string_view>

#include "image/input_file.h"
#include "image/svg_check.h"
#include "imported.h"
#include "number_text.h"

namespace pdfengine {
namespace {

// CSS pixels are 1/96 inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;

// A drawing that writes more than this is refused: some gradients make cairo
// write without end.
constexpr size_t kMaxDrawnBytes = 32u << 20;

struct GObjectRef {
  GInputStream* stream = nullptr;
  RsvgHandle* handle = nullptr;
  GError* error = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cairo = nullptr;
  ~GObjectRef() {
    if (cairo != nullptr) cairo_destroy(cairo);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (error != nullptr) g_error_free(error);
    if (handle != nullptr) g_object_unref(handle);
    if (stream != nullptr) g_object_unref(stream);
  }
};

struct DrawnPdf {
  std::string bytes;
  bool tooLarge = false;
};

cairo_status_t appendPdf(void* closure, const unsigned char* data, unsigned int length) {
  auto* drawn = static_cast<DrawnPdf*>(closure);
  if (drawn->bytes.size() + length > kMaxDrawnBytes) {
    drawn->tooLarge = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  drawn->bytes.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A drawing may have at most this many values (numbers, names, references …)
// outside stream data. qpdf makes an object of each, about a hundred bytes,
// and a gradient cairo repeats without end writes millions of them in few
// bytes.
constexpr size_t kMaxDrawnValues = 1000000;

size_t drawnValues(std::string_view pdf) {
  size_t values = 0;
  bool inValue = false;
  for (size_t at = 0; at < pdf.size(); ++at) {
    if (pdf.compare(at, 6, "stream") == 0 && at + 6 < pdf.size() &&
        (pdf[at + 6] == '\r' || pdf[at + 6] == '\n')) {
      const size_t end = pdf.find("endstream", at + 6);
      if (end == std::string_view::npos) break;
      at = end + 8;
      inValue = false;
      continue;
    }
    const char c = pdf[at];
    const bool separates = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '[' ||
                           c == ']' || c == '<' || c == '>' || c == '/' || c == '(' || c == ')';
    if (!separates && !inValue) ++values;
    inValue = !separates;
  }
  return values;
}

// librsvg's messages may end in a line break.
std::string errorText(const GError* error, const char* fallback) {
  std::string text = error != nullptr ? error->message : fallback;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::unique_ptr<VectorGraphics> loadSvg(const std::string& path, const std::string& shown) {
  const std::string text = svgText(readInputFile(path, shown, "SVG", kMaxSvgFileBytes), shown);
  checkSvg(text, shown);
  // Declared before the surface, which writes its last bytes when it is
  // destroyed, also when drawing fails.
  DrawnPdf drawn;
  GObjectRef refs;
  refs.stream = g_memory_input_stream_new_from_data(text.data(), text.size(), nullptr);
  // Without a base file librsvg loads nothing but the file itself.
  refs.handle = rsvg_handle_new_from_stream_sync(refs.stream, nullptr, RSVG_HANDLE_FLAGS_NONE,
                                                 nullptr, &refs.error);
  if (refs.handle == nullptr) cannotUseSvg(shown, errorText(refs.error, "unreadable"));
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
    cannotUseSvg(shown, "it has no usable size");

  const double pointsWide = width * kPointsPerPixel, pointsHigh = height * kPointsPerPixel;
  refs.surface = cairo_pdf_surface_create_for_stream(appendPdf, &drawn, pointsWide, pointsHigh);
  refs.cairo = cairo_create(refs.surface);
  cairo_scale(refs.cairo, kPointsPerPixel, kPointsPerPixel);
  const RsvgRectangle viewport{0, 0, width, height};
  const bool rendered =
      rsvg_handle_render_document(refs.handle, refs.cairo, &viewport, &refs.error);
  if (!rendered && !drawn.tooLarge) cannotUseSvg(shown, errorText(refs.error, "drawing failed"));
  cairo_destroy(refs.cairo);
  refs.cairo = nullptr;
  cairo_surface_finish(refs.surface);
  if (drawn.tooLarge)
    cannotUseSvg(shown, "its drawing is larger than " + intText(kMaxDrawnBytes >> 20) + " MB");
  if (cairo_surface_status(refs.surface) != CAIRO_STATUS_SUCCESS)
    cannotUseSvg(shown, cairo_status_to_string(cairo_surface_status(refs.surface)));
  if (drawnValues(drawn.bytes) > kMaxDrawnValues)
    cannotUseSvg(shown, "its drawing has more than " + intText(kMaxDrawnValues) + " values");

  std::shared_ptr<QPDF> pdf = newQuietPdf();
  // The input source owns the drawn file, which qpdf reads as long as the
  // parsed document lives.
  auto* buffer = new Buffer(drawn.bytes.size());
  std::copy(drawn.bytes.begin(), drawn.bytes.end(), buffer->getBuffer());
  drawn.bytes.clear();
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
