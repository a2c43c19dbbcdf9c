/*
 * Reads the page count and the media and trim box of each page from a PDF, and derives a page's
 * orientation from its trim box. Reading opens an import scope, then the document in it, and
 * closes them in reverse order. Both box lists follow the page order, starting at index 0.
 */
#include "pkg_pdflib/pdf_media_info.h"

#include <filesystem>
#include <stdexcept>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdi.h"

PdfMediaInfo PdfMediaInfo::fromFile(PdflibWrapper& wrapper, const std::string& file) {
  std::error_code ignored;
  // A missing file or a folder gives an empty result with 0 pages instead of an exception; the
  // error code overload keeps the check itself from throwing.
  if (!std::filesystem::is_regular_file(file, ignored)) return PdfMediaInfo({}, {}, 0);
  std::vector<MediaBox> mediaBoxes;
  std::vector<TrimBox> trimBoxes;
  PdiScope scope(wrapper);
  if (!scope.doOpen()) throw std::runtime_error("No import scope for reading " + file);
  PdiDocument document = scope.getDocument();
  document.doOpen(file);
  const int pages = document.getPageCount();
  for (int i = 0; i < pages; ++i) {
    PdiPage mediaPage(document, i);
    const double m0 = mediaPage._pcos_get_number("/MediaBox[0]");
    const double m1 = mediaPage._pcos_get_number("/MediaBox[1]");
    const double m2 = mediaPage._pcos_get_number("/MediaBox[2]");
    const double m3 = mediaPage._pcos_get_number("/MediaBox[3]");
    // The engine gives two corners, the box wants a size: 0 0 595 842 becomes position 0, 0 and
    // size 595 by 842.
    mediaBoxes.emplace_back(m0, m1, m2 - m0, m3 - m1);
    PdiPage trimPage(document, i);
    const double t0 = trimPage._pcos_get_number("/TrimBox[0]");
    const double t1 = trimPage._pcos_get_number("/TrimBox[1]");
    const double t2 = trimPage._pcos_get_number("/TrimBox[2]");
    const double t3 = trimPage._pcos_get_number("/TrimBox[3]");
    trimBoxes.emplace_back(t0, t1, t2 - t0, t3 - t1);
  }
  document.doClose();
  scope.doClose();
  return PdfMediaInfo(std::move(mediaBoxes), std::move(trimBoxes), pages);
}

PageOrientation PdfMediaInfo::pageOrientation(int index) const {
  // With the empty result of a missing file every index ends here.
  if (index < 0 || static_cast<std::size_t>(index) >= trimBoxes.size()) {
    throw std::out_of_range("No page " + intToText(index) + " among " +
                            intToText(static_cast<std::int64_t>(trimBoxes.size())) + " trim boxes");
  }
  const BoxSize& size = trimBoxes[index].size();
  if (size.width > size.height) return PageOrientation::landscape;
  if (size.width < size.height) return PageOrientation::portrait;
  // Reached by square pages, where neither comparison holds.
  return PageOrientation::unknown;
}
