// PDF files imported through the engine: opened, asked the usual pCOS
// questions, each page (up to a limit) opened, measured, fitted onto a page
// of a new document and closed, and the new document written.

#include <string>

#include "fuzz_support.h"
#include "pdf_engine/pdflib.h"

namespace {

constexpr int kMostPages = 16;

// pCOS paths whose answers the program reads from imported files.
const char* const kNumberPaths[] = {"length:pages",           "pages[0]/width",  "pages[0]/height",
                                    "length:pages[0]/blocks", "pages[0]/rotate", "pdfversion",
                                    "encrypt/length",         "length:fonts"};
const char* const kStringPaths[] = {"type:/Root",
                                    "/Info/Title",
                                    "/Info/Creator",
                                    "pages[0]/blocks[0]/Name",
                                    "pages[0]/blocks[0]/Subtype",
                                    "type:pages[0]/TrimBox",
                                    "pages[0]/TrimBox[0]",
                                    "filename"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string source = fuzz::scratch().file("input.pdf").string();
  static const std::string output = fuzz::scratch().file("output.pdf").string();
  fuzz::scratch().write("input.pdf", fuzz::bytes(data, size));
  PDF* p = PDF_new();
  if (PDF_begin_document(p, output.c_str(), 0, "") == 1) {
    const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
    if (doc >= 0) {
      for (const char* path : kNumberPaths) PDF_pcos_get_number(p, doc, path);
      for (const char* path : kStringPaths) PDF_pcos_get_string(p, doc, path);
      const int pages = static_cast<int>(PDF_pcos_get_number(p, doc, "length:pages"));
      for (int number = 1; number <= pages && number <= kMostPages; ++number) {
        const int page = PDF_open_pdi_page(p, doc, number, "cloneboxes=true");
        if (page < 0) continue;
        PDF_info_pdi_page(p, page, "width", "");
        PDF_info_pdi_page(p, page, "height", "");
        PDF_begin_page_ext(p, 10, 10, "");
        PDF_fit_pdi_page(p, page, 0, 0,
                         number % 2 ? "adjustpage cloneboxes" : "adjustpage orientate=west");
        PDF_end_page_ext(p, "");
        PDF_close_pdi_page(p, page);
      }
      PDF_close_pdi_document(p, doc);
    }
    PDF_end_document(p, "");
  }
  PDF_delete(p);
  return 0;
}
