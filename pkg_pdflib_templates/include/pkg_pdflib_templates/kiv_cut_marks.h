#pragma once

#include <vector>

#include "pkg_core/pdf_rect.h"
#include "pkg_pdflib_interfaces/i_token.h"

// The corner cut marks of a trimmed sheet as Line tokens, in points: every
// mark is 7 mm long and starts 3 mm outside the trim box's corner. Each
// operation answers the horizontal mark, then the vertical one.
namespace KivCutMarks {
TokenList lowerLeft(const PdfRect& trimBox);
TokenList upperLeft(const PdfRect& trimBox);
TokenList upperRight(const PdfRect& trimBox);
TokenList lowerRight(const PdfRect& trimBox);
}  // namespace KivCutMarks
