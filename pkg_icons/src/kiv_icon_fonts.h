#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pkg_icons/kiv_icons.h"

// The face of a glyph font, loaded from the fonts built into the library at
// first use and kept for the life of the process. Never null: a font that is
// missing from the build is a programming error and throws std::logic_error.
FT_Face kivIconFontFace(KivIconFont font);
