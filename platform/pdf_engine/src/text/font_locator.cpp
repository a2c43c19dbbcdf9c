/*
 * Turns a font name into a file path by checking the disk on each call. A name with an explicit
 * mapping uses that file alone, while other names are tried with font extensions appended. Both
 * ways end in findFile, whose empty result means "not found" and becomes an exception in locate.
 */
#include "font_locator.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace pdfengine::text {
namespace fs = std::filesystem;

void FontLocator::addSearchPath(const std::string& path) {
  // A repeated path keeps its first position.
  if (std::find(_searchPaths.begin(), _searchPaths.end(), path) == _searchPaths.end())
    _searchPaths.push_back(path);
}

void FontLocator::setFontOutline(const std::string& name, const std::string& file) {
  _outlines[name] = file;
}

std::string FontLocator::findFile(const std::string& file) const {
  std::error_code ec;
  fs::path p(file);
  // Absolute paths bypass the search paths and come back unchanged.
  if (p.is_absolute()) return fs::is_regular_file(p, ec) ? file : std::string();
  for (const auto& dir : _searchPaths) {
    fs::path candidate = fs::path(dir) / p;
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
  }
  if (fs::is_regular_file(p, ec)) return fs::absolute(p, ec).lexically_normal().string();
  return {};
}

std::string FontLocator::searchedText() const {
  std::string text;
  for (const auto& dir : _searchPaths) {
    if (!text.empty()) text += ", ";
    text += dir;
  }
  return text.empty() ? std::string("no search paths") : "search paths: " + text;
}

std::string FontLocator::locate(const std::string& fontName) const {
  auto outline = _outlines.find(fontName);
  if (outline != _outlines.end()) {
    std::string found = findFile(outline->second);
    // A broken mapping is an error, with no fallback to files named after the font.
    if (found.empty()) {
      throw std::runtime_error("Font '" + fontName + "': font file '" + outline->second +
                               "' not found (" + searchedText() + ")");
    }
    return found;
  }
  // The extension is the outer loop, so a .ttf in the last folder wins over an .otf in the first.
  for (const char* ext : {".ttf", ".otf", ".TTF", ".OTF"}) {
    std::string found = findFile(fontName + ext);
    if (!found.empty()) return found;
  }
  throw std::runtime_error("Font '" + fontName +
                           "' not found: no fontoutline resource and no file " + fontName +
                           ".ttf or " + fontName + ".otf (" + searchedText() + ")");
}

}  // namespace pdfengine::text
