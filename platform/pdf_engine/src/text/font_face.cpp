/*
 * Loads a font file into memory and lets FreeType and HarfBuzz both read that one buffer.
 * FontFace::open does all the work up front: it checks the format, creates the library objects,
 * then collects metrics and names, with fallbacks where the font leaves them out. Afterwards the
 * object is only queried, and glyph lookups go through HarfBuzz. Both libraries keep pointers into
 * the byte buffer, so it must not change or go away before their objects are destroyed.
 */
#include "font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pdfengine::text {
namespace {

// Asks twice: the first call has no buffer and only yields the length, the second fills one with
// room for the closing NUL. A 10-byte name needs 11 bytes and is cut back to 10. An absent entry
// gives an empty string.
std::string nameEntry(hb_face_t* face, hb_ot_name_id_t id) {
  unsigned int length = 0;
  length = hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &length, nullptr);
  if (length == 0) return {};
  std::string out(length + 1, '\0');
  unsigned int size = length + 1;
  hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &size, out.data());
  out.resize(size);
  return out;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Font file '" + path + "' cannot be opened");
  // Created before the library objects, so that a later throw runs the destructor and releases
  // what has been stored so far. The private constructor rules out make_shared.
  std::shared_ptr<FontFace> face(new FontFace());
  face->_path = path;
  face->_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType could not start");
  FT_Face ft = nullptr;
  if (FT_New_Memory_Face(library, face->_bytes.data(), static_cast<FT_Long>(face->_bytes.size()), 0,
                         &ft) != 0) {
    // The library handle is not yet stored in the face, so the destructor would not release it.
    FT_Done_FreeType(library);
    throw std::runtime_error("File '" + path + "' is not a usable font file");
  }
  face->_ft = ft;
  face->_ftLibrary = library;
  const char* format = FT_Get_Font_Format(ft);
  std::string fmt = format ? format : "";
  if (fmt != "TrueType" && fmt != "CFF") {
    throw std::runtime_error("Font file '" + path + "' has the unsupported format " +
                             (fmt.empty() ? std::string("unknown") : fmt));
  }
  face->_cff = fmt == "CFF";
  // The format name alone does not prove that the file has the sfnt tables which the OS/2 and post
  // lookups below rely on.
  if (!FT_IS_SFNT(ft)) {
    throw std::runtime_error("Font file '" + path + "' is not a TrueType or OpenType font");
  }

  face->_blob = hb_blob_create(reinterpret_cast<const char*>(face->_bytes.data()),
                               static_cast<unsigned int>(face->_bytes.size()),
                               HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  face->_hbFace = hb_face_create(face->_blob, 0);
  face->_hbFont = hb_font_create(face->_hbFace);
  face->_unitsPerEm = static_cast<int>(hb_face_get_upem(face->_hbFace));
  // With the scale equal to the em size, HarfBuzz reports advances in plain font units.
  hb_font_set_scale(face->_hbFont, face->_unitsPerEm, face->_unitsPerEm);

  face->_ascender = ft->ascender;
  face->_descender = ft->descender;
  // The descender is negative, so adding it subtracts its depth: height 2355, ascender 1854 and
  // descender -434 leave 67.
  face->_lineGap = ft->height - ft->ascender + ft->descender;
  face->_bbox[0] = static_cast<int>(ft->bbox.xMin);
  face->_bbox[1] = static_cast<int>(ft->bbox.yMin);
  face->_bbox[2] = static_cast<int>(ft->bbox.xMax);
  face->_bbox[3] = static_cast<int>(ft->bbox.yMax);
  face->_fixedPitch = FT_IS_FIXED_WIDTH(ft);
  face->_underlinePosition = ft->underline_position;
  face->_underlineThickness = ft->underline_thickness;
  // Fallbacks for fonts without usable underline data: at 1000 units per em, thickness 50 and
  // position -100.
  if (face->_underlineThickness <= 0) face->_underlineThickness = face->_unitsPerEm / 20;
  if (face->_underlinePosition == 0) face->_underlinePosition = -face->_unitsPerEm / 10;

  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  if (os2 != nullptr) {
    face->_weight = os2->usWeightClass;
    // The two height fields exist only from table version 2 on.
    if (os2->version >= 2) {
      face->_capHeight = os2->sCapHeight;
      face->_xHeight = os2->sxHeight;
    }
    if (os2->sTypoAscender != 0 && face->_ascender == 0) face->_ascender = os2->sTypoAscender;
  }
  // Heights missing from old OS/2 tables are measured on the glyphs H and x.
  auto measure = [&](char32_t cp) {
    FT_UInt gid = FT_Get_Char_Index(ft, cp);
    // Zero stands for "not measurable" and lets the next fallback take over. Unscaled loading
    // keeps the result in font units.
    if (gid == 0 || FT_Load_Glyph(ft, gid, FT_LOAD_NO_SCALE) != 0) return 0;
    return static_cast<int>(ft->glyph->metrics.horiBearingY);
  };
  // Cap height is settled first because x-height may fall back to half of it. With an ascender of
  // 800 and neither letter present, the results are 800 and 400.
  if (face->_capHeight == 0) face->_capHeight = measure(U'H');
  if (face->_capHeight == 0) face->_capHeight = face->_ascender;
  if (face->_xHeight == 0) face->_xHeight = measure(U'x');
  if (face->_xHeight == 0) face->_xHeight = face->_capHeight / 2;

  auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
  // The table stores a 16.16 fixed-point number: -786432 is -12 degrees.
  if (post != nullptr) face->_italicAngle = static_cast<double>(post->italicAngle) / 65536.0;

  // A font that maps neither "a" nor "A" counts as symbolic.
  face->_symbolic = FT_Get_Char_Index(ft, U'a') == 0 && FT_Get_Char_Index(ft, U'A') == 0;
  const char* ps = FT_Get_Postscript_Name(ft);
  face->_postscriptName = ps ? ps : "";
  face->_familyName = ft->family_name ? ft->family_name : "";
  face->_fullName = nameEntry(face->_hbFace, HB_OT_NAME_ID_FULL_NAME);
  if (face->_fullName.empty())
    face->_fullName = face->_familyName + " " + (ft->style_name ? ft->style_name : "");
  // The embedder builds the PDF font name from this, so spaces are dropped: "Demo Sans Bold"
  // becomes "DemoSansBold".
  if (face->_postscriptName.empty()) {
    for (char c : face->_fullName)
      if (c != ' ') face->_postscriptName += c;
  }
  return face;
}

// Releases dependants first: font, face, blob, then the FreeType face before its library. The byte
// buffer is a member and outlives this body. The null checks cover a face whose opening failed
// midway.
FontFace::~FontFace() {
  if (_hbFont) hb_font_destroy(_hbFont);
  if (_hbFace) hb_face_destroy(_hbFace);
  if (_blob) hb_blob_destroy(_blob);
  if (_ft) FT_Done_Face(_ft);
  if (_ftLibrary) FT_Done_FreeType(_ftLibrary);
}

uint32_t FontFace::glyphOf(char32_t cp) const {
  hb_codepoint_t gid = 0;
  if (!hb_font_get_nominal_glyph(_hbFont, cp, &gid)) return 0;
  return gid;
}

int FontFace::advanceOf(uint32_t gid) const {
  return static_cast<int>(hb_font_get_glyph_h_advance(_hbFont, gid));
}

}  // namespace pdfengine::text
