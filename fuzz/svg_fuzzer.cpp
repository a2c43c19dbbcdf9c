// SVG files loaded through the engine, placed twice on a page and written.

#include <string>

#include "fuzz_support.h"
#include "pdf_engine/pdflib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string source = fuzz::scratch().file("input.svg").string();
  static const std::string output = fuzz::scratch().file("output.pdf").string();
  // The engine is given a file name, so the input has to be on disk before the load; each run
  // replaces the previous input under the same name.
  fuzz::scratch().write("input.svg", fuzz::bytes(data, size));
  PDF* p = PDF_new();
  if (PDF_begin_document(p, output.c_str(), 0, "") == 1) {
    const int graphics = PDF_load_graphics(p, "auto", source.c_str(), 0, "");
    // A negative handle means the file was rejected: no page is made, but the document is still
    // ended and the PDF object deleted.
    if (graphics >= 0) {
      PDF_begin_page_ext(p, 200, 200, "");
      PDF_fit_graphics(p, graphics, 0, 0, "boxsize={100 80} fitmethod=meet position=center");
      PDF_fit_graphics(p, graphics, 100, 100, "scale=0.5 orientate=west");
      PDF_end_page_ext(p, "");
    }
    PDF_end_document(p, "");
  }
  PDF_delete(p);
  return 0;
}
