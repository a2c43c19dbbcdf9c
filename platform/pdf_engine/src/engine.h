// The engine object behind the opaque PDF* handle. Everything an engine
// object owns lives here; the library keeps no global mutable state, so
// engine objects on different threads never meet.
//
// How a module adds C functions (see api_*.cpp for examples):
//   - wrap the body in guarded()/guardedVoid() (api_guard.h): it clears the
//     error record, turns EngineError and every other exception into the
//     recorded error and returns the failure value;
//   - parse options with OptionList::parse(text, {known keys}, {ignored});
//   - e.page() / e.document() give the open page and document (and fail in
//     the wrong scope); e.page().content() takes operators, numbers written
//     by number_text.h; e.page().resources().add(kind, object) names an
//     indirect object (e.g. ResourceKind::Font) for the page's /Resources;
//   - e.page().uprightAt(x, y) is the matrix that puts a placed object's
//     lower-left corner at (x, y), upright also on topdown pages;
//     fitObject() (fitting.h) does boxsize/fitmethod/position/orientate;
//   - e.page().state() holds the CTM and the fill and stroke colours;
//   - document().cached()/cache() keep one object per output document;
//   - handles: add a HandleTable member here; handles are never reused.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "call_log.h"
#include "colour.h"
#include "drawing_types.h"
#include "engine_error.h"
#include "handle_table.h"
#include "image/raster_image.h"
#include "image/vector_graphics.h"
#include "imported.h"
#include "output_document.h"
#include "output_page.h"
#include "poca.h"
#include "source_cache.h"

namespace pdfengine {

namespace text {
class TextEngine;
}

class Engine {
 public:
  Engine();
  ~Engine();

  // ---- error channel -------------------------------------------------------
  void clearError(const char* api);
  void recordError(int number, const std::string& message);
  int errorNumber() const { return errorNumber_; }
  const std::string& errorMessage() const { return errorMessage_; }
  const std::string& apiName() const { return apiName_; }

  // ---- scopes -------------------------------------------------------------
  bool inDocument() const { return document_ != nullptr; }
  bool inPage() const { return page_ != nullptr; }
  OutputDocument& document();  // throws "... only in document scope"
  OutputPage& page();          // throws "... only in page scope"
  void beginDocument(std::unique_ptr<OutputDocument> document);
  std::unique_ptr<OutputDocument> takeDocument() { return std::move(document_); }
  void beginPage(std::unique_ptr<OutputPage> page) { page_ = std::move(page); }
  std::unique_ptr<OutputPage> takePage() { return std::move(page_); }
  // Counts output documents, so per-document caches can tell them apart.
  long long documentSerial() const { return documentSerial_; }
  // "object", "document" or "page".
  const char* scopeName() const;

  // ---- global options ------------------------------------------------------
  std::vector<std::string>& searchPath() { return searchPath_; }
  // The file name as given when it exists, else the first search path entry
  // under which it exists, else the name as given.
  std::string resolveFile(const std::string& name) const;
  // Options kept for the text module (fontoutline, ...), in the order set:
  // key → value as written (braces removed).
  std::vector<std::pair<std::string, std::string>>& storedOptions() { return storedOptions_; }
  bool errorPolicyReturn = false;
  CallLog& log() { return log_; }

  // ---- string table of get_string -----------------------------------------
  int addString(std::string text);  // returns an index for get_string
  const std::string* string(int index) const;

  // Result texts handed out by C functions; each stays valid until the next
  // call that returns a text of the same kind.
  std::string& resultBuffer(int slot) { return results_[slot]; }

  // ---- colours outside pages ----------------------------------------------
  GraphicsState& currentState();  // the page's state, else the engine's own

  // ---- fonts and text flows (src/text) ------------------------------------
  text::TextEngine& text();

  // ---- handle tables -------------------------------------------------------
  HandleTable<GStateDefinition> gstates{"graphics state"};
  HandleTable<SpotColourDefinition> spotColours{"spot color"};
  HandleTable<LayerDefinition> layers{"layer"};
  HandleTable<PathDefinition> paths{"path"};
  // The path answered for each rectangle the info functions were asked
  // about, so repeated queries share one path object.
  std::map<std::array<double, 8>, int> rectanglePaths;
  HandleTable<ImportedDocument> pdiDocuments{"PDI document"};
  HandleTable<ImportedPage> pdiPages{"PDI page"};
  HandleTable<PocaContainer> containers{"pCOS container"};
  HandleTable<RasterImage> images{"image"};
  HandleTable<VectorGraphics> graphics{"graphics"};

  // ---- input PDFs kept parsed across documents ------------------------------
  // Bounded by file size: a kept file costs about twice its size (the
  // mapping and the stream data pulled from it).
  SourceCache sources{64, 64ull << 20};

 private:
  int errorNumber_ = 0;
  std::string errorMessage_;
  std::string apiName_;
  std::unique_ptr<OutputDocument> document_;
  std::unique_ptr<OutputPage> page_;
  long long documentSerial_ = 0;
  std::vector<std::string> searchPath_;
  std::vector<std::pair<std::string, std::string>> storedOptions_;
  std::map<int, std::string> strings_;
  std::map<std::string, int> stringIndex_;
  int nextString_ = 16;
  std::map<int, std::string> results_;
  GraphicsState objectState_;
  CallLog log_;
  std::unique_ptr<text::TextEngine> text_;
};

// Result buffer slots.
enum ResultSlot { kResultErrmsg, kResultApiname, kResultString, kResultPcos, kResultText };

}  // namespace pdfengine

struct PDF_s {
  pdfengine::Engine engine;
};
