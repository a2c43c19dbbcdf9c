#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "font_face.h"

namespace pdfengine::text {

struct ShapedGlyph {
  uint32_t gid = 0;
  int advance = 0;       // font units
  uint32_t cluster = 0;  // index of the first code point of the glyph's cluster
};

// Shapes one run of code points in one font. Kerning is applied only when
// asked for; ligatures stay off so that every glyph maps back to its text.
std::vector<ShapedGlyph> shapeRun(const FontFace& face, const std::u32string& text, bool kerning);

}  // namespace pdfengine::text
