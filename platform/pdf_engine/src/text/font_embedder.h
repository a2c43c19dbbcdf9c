#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <string>

#include "font_face.h"

namespace pdfengine::text {

// The glyphs of one font used in one document, each with the text it
// stands for (for the ToUnicode map).
using UsedGlyphs = std::map<uint32_t, std::u32string>;

// Fills `fontDict` (an indirect dictionary made when the font was first
// used) as a Type0 font with Identity-H: a CIDFontType2 (TrueType outlines)
// or CIDFontType0 (CFF outlines) descendant whose embedded program holds only
// the used glyphs under their original glyph ids (the whole program when
// subset is false), /W widths and a ToUnicode CMap. With embed=false the
// program is left out.
void writeType0Font(QPDF& pdf, QPDFObjectHandle fontDict, const FontFace& face,
                    const UsedGlyphs& used, bool embed, bool subset);

// The glyph-id subset of the font program, as produced for embedding.
std::string subsetProgram(const FontFace& face, const UsedGlyphs& used);

// The six capital letters that tag a subset, made from the glyph set so that
// equal input gives equal output.
std::string subsetTag(const FontFace& face, const UsedGlyphs& used);

// The ToUnicode CMap text.
std::string toUnicodeCMap(const UsedGlyphs& used);

}  // namespace pdfengine::text
