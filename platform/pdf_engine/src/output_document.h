// The document being written: a qpdf object model filled page by page and
// written at end_document.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "output_page.h"

namespace pdfengine {

struct DocumentSettings {
  std::string filename;  // empty: the document is made in memory and dropped
  std::string compatibility = "1.7";
  bool linearize = false;
  bool objectStreams = false;
  std::string openmode;  // "", "none", "layers", "outlines", ...
};

// Now as a PDF date in UTC, or SOURCE_DATE_EPOCH when that is set, so that
// output can be made reproducible.
std::string pdfDate();

// A new stream holding `data` compressed with Flate. The writer copies
// stream data unchanged, so the engine compresses what it makes itself.
QPDFObjectHandle newCompressedStream(QPDF& pdf, const std::string& data);

class OutputDocument {
 public:
  explicit OutputDocument(DocumentSettings settings);

  QPDF& pdf() { return *pdf_; }
  const DocumentSettings& settings() const { return settings_; }

  // Info dictionary entries, kept in the order set.
  void setInfo(const std::string& key, const std::string& value);

  // Adds the finished page; `pieceInfo` may be null.
  void addPage(OutputPage& page, QPDFObjectHandle pieceInfo);

  // Optional content groups, in definition order.
  void addLayer(QPDFObjectHandle ocg, bool viewOn, bool printOn);

  // Keeps an imported file's object model alive until the document is
  // written, as copied streams still read their data from it.
  void keepAlive(std::shared_ptr<QPDF> source) { sources_.push_back(std::move(source)); }

  // The array [llx lly urx ury] of a page box or bounding box. Pages and
  // forms with equal boxes share one array (it is written in place each
  // time), so numbers are formatted once per box, not once per page.
  QPDFObjectHandle boxArray(const Rect& rect);

  // Objects made once per document for an engine-level handle (spot colours,
  // graphics states, imported pages), looked up by a key.
  QPDFObjectHandle* cached(const std::string& key);
  void cache(const std::string& key, QPDFObjectHandle object);

  // Objects copied from other files that were already checked for empty
  // handles (see copyForeign); each is checked once per document.
  std::set<QPDFObjGen>& checkedCopies() { return checkedCopies_; }

  // Writes the file (through a temporary file beside it, then renamed).
  void write();

 private:
  DocumentSettings settings_;
  std::unique_ptr<QPDF> pdf_;
  std::vector<std::pair<std::string, std::string>> info_;
  struct Layer {
    QPDFObjectHandle ocg;
    bool viewOn;
    bool printOn;
  };
  std::vector<Layer> layers_;
  std::vector<std::shared_ptr<QPDF>> sources_;
  std::map<std::string, QPDFObjectHandle> cache_;
  std::map<std::array<double, 4>, QPDFObjectHandle> boxArrays_;
  std::map<std::string, QPDFObjectHandle> sharedContents_;
  std::map<std::string, QPDFObjectHandle> sharedResources_;
  std::set<QPDFObjGen> checkedCopies_;
};

}  // namespace pdfengine
