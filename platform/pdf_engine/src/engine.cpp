/*
 * Holds the state of one engine object: the open document and page, the last error, the log and
 * the table of strings. An open page decides the scope ahead of an open document. clearError() has
 * to run at the start of an API call, because document() and page() quote the name it stores when
 * they throw.
 */
#include "engine.h"

#include <sys/stat.h>

#include "drawing_types.h"
#include "imported.h"
#include "number_text.h"
#include "poca.h"
#include "text/text_engine.h"

namespace pdfengine {
namespace {

// Only regular files count, so a directory of the same name does not end the search.
bool fileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

Engine::Engine() {
  // Fixed string-table entries: the scope names (get_option "scope").
  strings_[0] = "object";
  strings_[1] = "document";
  strings_[2] = "page";
}

// Defined here because the header only declares TextEngine, and unique_ptr needs the complete type
// to delete it.
Engine::~Engine() = default;

text::TextEngine& Engine::text() {
  if (!text_) text_ = std::make_unique<text::TextEngine>();
  return *text_;
}

void Engine::clearError(const char* api) {
  errorNumber_ = 0;
  errorMessage_.clear();
  apiName_ = api;
  if (log_.active()) log_.line(apiName_);
}

void Engine::recordError(int number, const std::string& message) {
  errorNumber_ = number;
  errorMessage_ = message;
  if (log_.active()) log_.line("  error " + intText(number) + ": " + message);
}

OutputDocument& Engine::document() {
  if (!document_)
    throw EngineError(kErrScope, "Function '" + apiName_ + "' must not be called in '" +
                                     scopeName() + "' scope (no document is open)");
  return *document_;
}

OutputPage& Engine::page() {
  if (!page_)
    throw EngineError(kErrScope, "Function '" + apiName_ + "' must not be called in '" +
                                     scopeName() + "' scope (no page is open)");
  return *page_;
}

void Engine::beginDocument(std::unique_ptr<OutputDocument> document) {
  document_ = std::move(document);
  // Raised before the document is used, so the first one has serial 1 and 0 matches no document.
  ++documentSerial_;
}

const char* Engine::scopeName() const {
  if (page_) return "page";
  if (document_) return "document";
  return "object";
}

std::string Engine::resolveFile(const std::string& name) const {
  if (name.empty() || name.front() == '/' || fileExists(name)) return name;
  for (auto it = searchPath_.begin(); it != searchPath_.end(); ++it) {
    std::string candidate = *it;
    // Adds the slash only where it lacks: "fonts" and "fonts/" both lead to "fonts/a.ttf".
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    candidate += name;
    if (fileExists(candidate)) return candidate;
  }
  return name;
}

int Engine::addString(std::string text) {
  // Equal texts share an index, so repeated calls do not grow the table. The fixed scope names are
  // not in this lookup: adding "page" gives a new index, not 2.
  auto known = stringIndex_.find(text);
  if (known != stringIndex_.end()) return known->second;
  const int index = nextString_++;
  // Must come before the move below, which leaves `text` without its contents.
  stringIndex_[text] = index;
  strings_[index] = std::move(text);
  return index;
}

const std::string* Engine::string(int index) const {
  auto it = strings_.find(index);
  return it == strings_.end() ? nullptr : &it->second;
}

GraphicsState& Engine::currentState() {
  return page_ ? page_->state() : objectState_;
}

}  // namespace pdfengine
