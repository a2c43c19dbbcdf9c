#pragma once

#include <map>
#include <string>
#include <vector>

namespace pdfengine::text {

// Finds the file of a font name: first through a fontoutline mapping
// (name → file), then as name.ttf / name.otf; relative files are looked up
// in the search paths in the order given, then in the current folder.
class FontLocator {
 public:
  void addSearchPath(const std::string& path);
  void setFontOutline(const std::string& name, const std::string& file);

  // Throws std::runtime_error with a message that names the font, the file
  // looked for and the search paths.
  std::string locate(const std::string& fontName) const;

 private:
  std::string findFile(const std::string& file) const;
  std::string searchedText() const;
  std::vector<std::string> _searchPaths;
  std::map<std::string, std::string> _outlines;
};

}  // namespace pdfengine::text
