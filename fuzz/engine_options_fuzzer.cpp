// Option lists handed to the engine calls that take one. The first byte picks
// the call, the rest is the option list; the other calls of a small document
// get sound options so that the call under test is reached.

#include <string>

#include "fuzz_support.h"
#include "pdf_engine/pdflib.h"

namespace {

// Values count up from 0, so kCallCount equals the number of calls and must stay last. Adding a
// call changes which one a given first byte picks.
enum Call {
  kSetOption,
  kBeginDocument,
  kBeginPage,
  kGstate,
  kGraphicsOption,
  kPathPoint,
  kDrawPath,
  kLayer,
  kLoadFont,
  kTextflow,
  kFitTextflow,
  kPoca,
  kPocaInsert,
  kAnnotation,
  kGetString,
  kEndPage,
  kEndDocument,
  kCallCount
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string output = fuzz::scratch().file("output.pdf").string();
  // The remainder keeps each byte in range: with 17 calls, a first byte of 20 picks 3, kGstate.
  const int call = data[0] % kCallCount;
  // A one-byte input gives an empty option list. The engine gets a C string, so a zero byte in the
  // input ends the list early.
  const std::string options = fuzz::bytes(data + 1, size - 1);
  // Returns the input for the call under test and the sound list for the others. The pointer into
  // `options` stays valid because that string is not changed.
  const auto pick = [&](Call which, const char* sound = "") {
    return call == which ? options.c_str() : sound;
  };
  PDF* p = PDF_new();
  PDF_set_option(p, pick(kSetOption, "errorpolicy=return"));
  PDF_get_string(p, 0, pick(kGetString));
  if (PDF_begin_document(p, output.c_str(), 0, pick(kBeginDocument)) == 1) {
    PDF_begin_page_ext(p, 595, 842, pick(kBeginPage));
    const int gstate = PDF_create_gstate(p, pick(kGstate, "opacityfill=0.5"));
    if (gstate >= 0) PDF_set_gstate(p, gstate);
    PDF_set_graphics_option(p, pick(kGraphicsOption, "linewidth=2"));
    // The handle -1 starts a new path; the next call extends the handle returned here.
    int path = PDF_add_path_point(p, -1, 0, 0, "move", pick(kPathPoint));
    path = PDF_add_path_point(p, path, 100, 100, "line", "");
    if (path >= 0) {
      PDF_draw_path(p, path, 10, 10, pick(kDrawPath, "stroke"));
      PDF_delete_path(p, path);
    }
    const int layer = PDF_define_layer(p, "layer", 0, pick(kLayer));
    if (layer >= 0) {
      PDF_begin_layer(p, layer);
      PDF_end_layer(p);
    }
    const int font = PDF_load_font(p, "Helvetica", 0, "unicode", pick(kLoadFont));
    if (font >= 0) PDF_setfont(p, font, 12);
    const int flow =
        PDF_create_textflow(p, "Hello <fontsize=8>world", 0,
                            pick(kTextflow, "fontname=Helvetica fontsize=10 encoding=unicode"));
    if (flow >= 0) PDF_fit_textflow(p, flow, 10, 10, 200, 200, pick(kFitTextflow));
    const int container = PDF_poca_new(p, pick(kPoca, "containertype=dict usage=blocks"));
    if (container >= 0) {
      PDF_poca_insert(p, container, pick(kPocaInsert, "type=integer key=order value=3"));
      PDF_poca_delete(p, container, "");
    }
    PDF_create_annotation(p, 10, 10, 100, 100, "Text", pick(kAnnotation, "contents=note"));
    PDF_end_page_ext(p, pick(kEndPage));
    PDF_end_document(p, pick(kEndDocument));
  }
  // Stands outside the block so that the engine object is also released when the document could
  // not be opened.
  PDF_delete(p);
  return 0;
}
