// Assembles stack documents through the engine's C functions, the way the
// production job does: per document, each source is opened once, each source
// page is opened once and placed on as many output pages as the plan says.
// Plan file: one line per document: "<output> <source>:<page> ...".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "pdf_engine/pdflib.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pdf_engine_bench <plan file>\n";
    return 2;
  }
  std::ifstream plan(argv[1]);
  PDF* p = PDF_new();
  std::string line;
  long pages = 0;
  while (std::getline(plan, line)) {
    std::istringstream items(line);
    std::string output, item;
    items >> output;
    const char* options = std::getenv("BENCH_OPTIONS");
    if (PDF_begin_document(p, output.c_str(), 0,
                           options ? options : "linearize=true objectstreams={other}") < 0) {
      std::cerr << PDF_get_errmsg(p) << "\n";
      return 1;
    }
    std::map<std::string, int> documents;
    std::map<std::string, int> openPages;
    while (items >> item) {
      const size_t colon = item.rfind(':');
      const std::string file = item.substr(0, colon);
      auto doc = documents.find(file);
      if (doc == documents.end())
        doc = documents.emplace(file, PDF_open_pdi_document(p, file.c_str(), 0, "")).first;
      auto page = openPages.find(item);
      if (page == openPages.end())
        page =
            openPages
                .emplace(item, PDF_open_pdi_page(p, doc->second, std::stoi(item.substr(colon + 1)),
                                                 "cloneboxes=true"))
                .first;
      PDF_begin_page_ext(p, 10, 10, "");
      PDF_fit_pdi_page(p, page->second, 0, 0, "adjustpage=true cloneboxes=true");
      PDF_end_page_ext(p, "");
      if (PDF_get_errnum(p) != 0) {
        std::cerr << PDF_get_errmsg(p) << "\n";
        return 1;
      }
      ++pages;
    }
    for (auto& [key, handle] : openPages) PDF_close_pdi_page(p, handle);
    for (auto& [file, handle] : documents) PDF_close_pdi_document(p, handle);
    PDF_end_document(p, "");
    if (PDF_get_errnum(p) != 0) {
      std::cerr << PDF_get_errmsg(p) << "\n";
      return 1;
    }
  }
  PDF_delete(p);
  std::cout << pages << " pages\n";
  return 0;
}
