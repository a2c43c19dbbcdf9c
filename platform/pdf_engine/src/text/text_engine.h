#pragma once

#include <memory>
#include <string>

#include "font_table.h"
#include "handle_table.h"
#include "textflow.h"

namespace pdfengine {
class Engine;
class OutputDocument;
}  // namespace pdfengine

namespace pdfengine::text {

// The text part of an engine object: its fonts and its text flows.
class TextEngine {
 public:
  FontTable fonts;
  HandleTable<Textflow> textflows{"textflow"};

  // Takes over search paths and fontoutline options set on the engine
  // since the last call.
  void syncSettings(Engine& engine);
  // At the end of a document: embeds the subsets of its fonts and drops the
  // document's text flows.
  void finishDocument(OutputDocument& document, long long serial);

 private:
  size_t _pathsSeen = 0;
  size_t _optionsSeen = 0;
};

// Splits a fontoutline value "{name}={file}" (or "name=file").
std::pair<std::string, std::string> splitFontOutline(const std::string& value);

}  // namespace pdfengine::text
