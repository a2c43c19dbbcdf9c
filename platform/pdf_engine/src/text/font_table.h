#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>
#include <vector>

#include "font_embedder.h"
#include "font_face.h"
#include "font_locator.h"
#include "handle_table.h"

namespace pdfengine::text {

// A font loaded by name and encoding. Its face is shared by every document
// of the engine object; its PDF object and used glyphs belong to the
// document being written and are reset when that document ends.
struct LoadedFont {
  std::string name;
  std::string encoding;
  bool embedding = true;
  bool subsetting = true;
  bool kerning = false;
  std::shared_ptr<FontFace> face;

  // Per document: the font dictionary (made indirect at the first use, filled
  // when the document ends) and the glyphs drawn with it.
  long long document = -1;  // serial of the document, -1 for none
  QPDFObjectHandle dict;
  UsedGlyphs used;
};

class FontTable {
 public:
  FontTable() : _fonts("font") {}

  FontLocator& locator() { return _locator; }

  // load_font: the same name, encoding and font file give the same handle
  // again.
  // Throws EngineError for an unknown option, a font that cannot be found or
  // a file that is not a usable font.
  int load(const std::string& name, const std::string& encoding, const std::string& options);
  // The handle of a font by name and encoding, loading it when needed (text
  // flows name their fonts instead of passing handles).
  int byName(const std::string& name, const std::string& encoding);
  LoadedFont& get(int handle) const { return _fonts.get(handle); }

  // Records that glyphs of the font are drawn into the document `pdf` (told
  // apart from earlier documents by its serial); answers the font's
  // dictionary for the page resources.
  QPDFObjectHandle use(int handle, QPDF& pdf, long long serial);
  // Subsets and writes every font used in the document, then forgets their
  // per-document state. Called when the document ends.
  void finishDocument(QPDF& pdf, long long serial);

 private:
  FontLocator _locator;
  HandleTable<LoadedFont> _fonts;
  std::map<std::string, std::shared_ptr<FontFace>> _faces;  // by file path
};

}  // namespace pdfengine::text
