// PDF documents and pages opened for import (PDI).
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fitting.h"
#include "geometry.h"
#include "output_page.h"

namespace pdfengine {

class OutputDocument;

// Objects of a source file already made ready for copying (see
// copyForeign), kept as long as the parsed file.
using PreparedObjects = std::shared_ptr<std::set<QPDFObjGen>>;

struct ImportedDocument {
  std::string filename;
  std::shared_ptr<QPDF> pdf;
  PreparedObjects prepared;
  std::vector<QPDFObjectHandle> pages;
  std::set<int> openPages;  // page handles opened from this document
};

// The page boxes of an imported page as a PDF reader sees them: MediaBox and
// CropBox inherited through the page tree, the CropBox defaulting to the
// MediaBox and the other boxes to the CropBox.
struct PageGeometry {
  std::map<PageBox, Rect> effective;  // all five
  std::map<PageBox, Rect> present;    // only those the file gives
  int rotate = 0;                     // 0, 90, 180 or 270
};
PageGeometry readPageGeometry(QPDFObjectHandle page);

// A value inherited through the page tree (/MediaBox, /CropBox, /Resources,
// /Rotate), or null.
QPDFObjectHandle inheritedKey(QPDFObjectHandle page, const std::string& key);

struct Placement {
  Matrix pageToDefault;  // source page space to the output page's default space
  double scaleX = 1, scaleY = 1;
  double width = 0, height = 0;
  std::array<Point, 4> corners{};  // x1..y4 in user coordinates
};

struct ImportedPage {
  int document = -1;
  std::shared_ptr<QPDF> pdf;
  PreparedObjects prepared = std::make_shared<std::set<QPDFObjGen>>();
  std::string filename;
  QPDFObjectHandle page;
  int pageNumber = 0;  // 1-based
  PageGeometry geometry;
  PageBox useBox = PageBox::Crop;
  bool cloneBoxes = false;
  std::optional<Placement> lastPlacement;

  // The box that is the page's visible extent when placed.
  Rect extent() const;
  // Maps source page space to the page's upright space: origin at the
  // extent's lower-left corner, /Rotate applied.
  Matrix normalization() const;
  // Size of the page as seen (rotation applied).
  double visibleWidth() const;
  double visibleHeight() const;
};

// The form XObject that shows `page` in `document`, made on first use and
// then reused for every placement in that document.
QPDFObjectHandle formForPage(OutputDocument& document, const ImportedPage& page);

// Copies an object of another file into `target`; indirect objects through
// qpdf's foreign-object copier (shared objects are copied once), direct ones
// member by member. Objects of the source are made ready for copying once
// and then recorded in `prepared`.
QPDFObjectHandle copyForeign(OutputDocument& target, QPDFObjectHandle object,
                             std::set<QPDFObjGen>& prepared);

// A new document object that keeps quiet about repairs of damaged input; a
// file beyond repair still fails with an exception.
std::shared_ptr<QPDF> newQuietPdf();

PageBox parseBoxName(const std::string& option, const std::string& word);

}  // namespace pdfengine
