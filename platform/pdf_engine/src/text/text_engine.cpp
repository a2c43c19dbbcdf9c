/*
 * Keeps the text side in step with the engine object and winds it up when a document ends. Two
 * counters record how far the engine's search paths and stored options have been read, so a sync
 * passes on just the entries added since. A new fontoutline value is split into name and file
 * before it reaches the font locator.
 */
#include "text/text_engine.h"

#include "engine.h"
#include "engine_error.h"

namespace pdfengine::text {
namespace {

// Reads "{...}" at pos (nested braces allowed) or a plain part up to `stop`.
std::string readPart(const std::string& text, size_t& pos, char stop) {
  // The outer braces are dropped and inner ones kept: "{a{b}}=f" gives "a{b}" and leaves pos on
  // the '='.
  if (pos < text.size() && text[pos] == '{') {
    int depth = 0;
    const size_t start = pos + 1;
    for (; pos < text.size(); ++pos) {
      if (text[pos] == '{') ++depth;
      if (text[pos] == '}' && --depth == 0) {
        std::string inner = text.substr(start, pos - start);
        ++pos;
        return inner;
      }
    }
    throw EngineError(kErrOptionValue, "Option 'fontoutline' has an unbalanced '{': " + text);
  }
  const size_t start = pos;
  while (pos < text.size() && text[pos] != stop) ++pos;
  return text.substr(start, pos - start);
}

}  // namespace

std::pair<std::string, std::string> splitFontOutline(const std::string& value) {
  size_t pos = 0;
  while (pos < value.size() && value[pos] == ' ') ++pos;
  std::string name = readPart(value, pos, '=');
  while (pos < value.size() && value[pos] == ' ') ++pos;
  if (pos >= value.size() || value[pos] != '=') {
    throw EngineError(kErrOptionValue,
                      "Option 'fontoutline' needs a font name, '=' and a file: " + value);
  }
  ++pos;
  while (pos < value.size() && value[pos] == ' ') ++pos;
  // With '\0' as the stop, a plain file name runs on through blanks and further '=' signs to the
  // end of the value.
  std::string file = readPart(value, pos, '\0');
  while (!file.empty() && file.back() == ' ') file.pop_back();
  if (name.empty() || file.empty()) {
    throw EngineError(kErrOptionValue,
                      "Option 'fontoutline' needs a font name, '=' and a file: " + value);
  }
  return {name, file};
}

void TextEngine::syncSettings(Engine& engine) {
  const auto& paths = engine.searchPath();
  for (; _pathsSeen < paths.size(); ++_pathsSeen) fonts.locator().addSearchPath(paths[_pathsSeen]);
  const auto& options = engine.storedOptions();
  while (_optionsSeen < options.size()) {
    // The counter moves before the value is parsed, so a malformed fontoutline throws once and is
    // not read again by the next sync.
    const auto& [key, value] = options[_optionsSeen++];
    if (key != "fontoutline") continue;
    auto [name, file] = splitFontOutline(value);
    fonts.locator().setFontOutline(name, file);
  }
}

void TextEngine::finishDocument(OutputDocument& document, long long serial) {
  fonts.finishDocument(document.pdf(), serial);
  textflows.clear();
}

}  // namespace pdfengine::text
