#pragma once

#include <string>
#include <vector>

#include "pkg_pdflib/box_types.h"
#include "pkg_pdflib_enums/token_field_enums.h"

class PdflibWrapper;

// The MediaBox and TrimBox of every page of a PDF file and its page count.
class PdfMediaInfo {
 public:
  PdfMediaInfo(std::vector<MediaBox> mediaBoxes, std::vector<TrimBox> trimBoxes, int pages)
      : mediaBoxes(std::move(mediaBoxes)), trimBoxes(std::move(trimBoxes)), pages(pages) {}

  // Reads the boxes through an import scope of its own, closed again also
  // when reading fails. A file that does not exist gives no pages.
  static PdfMediaInfo fromFile(PdflibWrapper& wrapper, const std::string& file);

  // From the page's TrimBox: wider than tall landscape, taller than wide
  // portrait, else unknown. An index outside the pages throws std::out_of_range.
  PageOrientation pageOrientation(int index) const;

  std::vector<MediaBox> mediaBoxes;
  std::vector<TrimBox> trimBoxes;
  int pages;
};
