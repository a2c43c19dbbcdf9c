// Image files (JPEG, PNG, TIFF, GIF) loaded through the engine, asked the
// info questions the program asks, placed twice on a page and written.

#include <string>

#include "fuzz_support.h"
#include "pdf_engine/pdflib.h"

namespace {

const char* const kKeywords[] = {"imagewidth", "imageheight", "width",       "height",
                                 "resx",       "resy",        "orientation", "transparent",
                                 "iccprofile", "strips"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string source = fuzz::scratch().file("input.img").string();
  static const std::string output = fuzz::scratch().file("output.pdf").string();
  fuzz::scratch().write("input.img", fuzz::bytes(data, size));
  PDF* p = PDF_new();
  if (PDF_begin_document(p, output.c_str(), 0, "") == 1) {
    const int image = PDF_load_image(p, "auto", source.c_str(), 0, "");
    if (image >= 0) {
      for (const char* keyword : kKeywords) PDF_info_image(p, image, keyword, "");
      PDF_begin_page_ext(p, 200, 200, "");
      PDF_fit_image(p, image, 0, 0, "boxsize={100 80} fitmethod=meet position=center");
      PDF_fit_image(p, image, 100, 100, "scale=0.5 orientate=west");
      PDF_end_page_ext(p, "");
    }
    PDF_end_document(p, "");
  }
  PDF_delete(p);
  return 0;
}
