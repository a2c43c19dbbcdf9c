/*
 * Keeps loaded fonts under integer handles and ties each to the document being written. Loading
 * resolves the name to a file and shares one opened face among fonts that use the same path.
 * During a document, use hands out an empty indirect dictionary, and finishDocument fills it once
 * the glyph set is complete. The document serial tells whether a font's dictionary and glyphs
 * belong to the current output.
 */
#include "font_table.h"

#include "engine_error.h"
#include "option_list.h"

namespace pdfengine::text {
namespace {

const char* const kEncodings[] = {"unicode",   "auto",   "winansi",  "host",   "builtin",
                                  "iso8859-1", "cp1252", "macroman", "ebcdic", "pdfdoc"};

bool knownEncoding(const std::string& encoding) {
  const std::string lower = lowerCase(encoding);
  for (const char* e : kEncodings)
    if (lower == e) return true;
  return false;
}

}  // namespace

int FontTable::load(const std::string& name, const std::string& encoding,
                    const std::string& options) {
  OptionList opts = OptionList::parse(
      options, {"embedding", "subsetting", "kerning"},
      // Settings of the font machinery that ours has fixed: Unicode CID
      // fonts, subsets, errors as the engine's error policy says.
      {"autosubsetting", "autocidfont", "errorpolicy", "fontwarning", "keepnative", "unicodemap",
       "initialsubset", "subsetlimit", "subsetminsize", "readfeatures", "readkerning",
       "readshaping", "skipembedding"});
  if (name.empty()) throw EngineError(kErrArgument, "Font name is empty");
  if (!knownEncoding(encoding)) {
    throw EngineError(kErrArgument, "Font '" + name + "': unknown encoding '" + encoding + "'");
  }
  const bool embedding = opts.flag("embedding", true);
  std::string path;
  try {
    // Resolved before the handle search because the path is part of the match.
    path = _locator.locate(name);
  } catch (const std::runtime_error& e) {
    throw EngineError(kErrFile, e.what());
  }
  // The same name, encoding and file give the same handle again; a name
  // mapped to another file since is a font of its own.
  for (const auto& [handle, font] : _fonts.all()) {
    if (font->name == name && lowerCase(font->encoding) == lowerCase(encoding) &&
        font->face->path() == path) {
      // A repeated load can switch embedding on but not off. Subsetting and kerning keep the
      // values of the first load.
      if (embedding) font->embedding = true;
      return handle;
    }
  }
  auto& face = _faces[path];
  if (!face) {
    try {
      face = FontFace::open(path);
    } catch (const std::runtime_error& e) {
      // The lookup above has already inserted an empty entry, which is removed again on failure.
      _faces.erase(path);
      throw EngineError(kErrFile, "Font '" + name + "': " + e.what());
    }
  }
  auto font = std::make_unique<LoadedFont>();
  font->name = name;
  font->encoding = encoding;
  font->embedding = embedding;
  font->subsetting = opts.flag("subsetting", true);
  font->kerning = opts.flag("kerning", false);
  font->face = face;
  return _fonts.add(std::move(font));
}

// Compares no file path, so a name remapped after loading still gives the font loaded earlier;
// only load notices the new file.
int FontTable::byName(const std::string& name, const std::string& encoding) {
  // The latest font loaded under the name.
  for (auto it = _fonts.all().rbegin(); it != _fonts.all().rend(); ++it)
    if (it->second->name == name && lowerCase(it->second->encoding) == lowerCase(encoding))
      return it->first;
  return load(name, encoding, "");
}

QPDFObjectHandle FontTable::use(int handle, QPDF& pdf, long long serial) {
  LoadedFont& font = get(handle);
  // First use in this document: glyphs and dictionary left from another one must not leak in.
  // Later calls return the same dictionary.
  if (font.document != serial) {
    font.document = serial;
    font.used.clear();
    font.dict = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  }
  return font.dict;
}

void FontTable::finishDocument(QPDF& pdf, long long serial) {
  for (const auto& [handle, font] : _fonts.all()) {
    if (font->document != serial) continue;
    writeType0Font(pdf, font->dict, *font->face, font->used, font->embedding, font->subsetting);
    // Detaches the font, so the next use starts afresh and a second finish with this serial skips
    // it.
    font->document = -1;
    font->dict = QPDFObjectHandle();
    font->used.clear();
  }
}

}  // namespace pdfengine::text
