#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pkg_colors/cmyk.h"
#include "pkg_core/file_values.h"
#include "pkg_core/pdf_rect.h"
#include "pkg_core/print_file_enums.h"

class Document;

// The document script of a top sheet, the sheet that heads a stack: the
// text centred in a frame 3 mm larger than the trim box with an 8 mm border
// in the colour of its case, and the corner cut marks on a layer of their
// own; a blank back page for all but single-sided products.
namespace KivTopvelTemplate {

// The script of one top sheet. `text` is XHTML flow text that may use the
// style macros h1, h2, h3, p and dw. Deletes a file of the output's name in
// the temporary folder, the run's intermediate file.
std::shared_ptr<Document> getDocument(const File& output, MediaSides sides, const PdfRect& mediaBox,
                                      const PdfRect& trimBox, const std::string& text);
// The same with an intermediate file of the caller's choosing, which is left
// as it is.
std::shared_ptr<Document> getDocument(const File& output, MediaSides sides, const PdfRect& mediaBox,
                                      const PdfRect& trimBox, const std::string& text,
                                      const File& intermediate);

// 1 single-sided, 2 otherwise; 3 and 4 the same for a text that names an
// optimised package.
std::int64_t getBorderColorIndex(MediaSides sides, const std::string& text);
CMYK getBorderColor(MediaSides sides, const std::string& text);

}  // namespace KivTopvelTemplate
