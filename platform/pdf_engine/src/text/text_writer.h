#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <string>

#include "colour.h"
#include "font_table.h"
#include "geometry.h"
#include "textflow.h"

namespace pdfengine::text {

// What the writer needs of the page it draws on.
struct TextCanvas {
  QPDF& pdf;
  long long document;  // serial of the document being written
  // Registers a font dictionary in the page resources; answers its name
  // (without "/").
  std::function<std::string(QPDFObjectHandle)> fontResource;
  // The operator(s) that set a spot colour (the other spaces the writer
  // writes itself).
  std::function<std::string(const Colour&, bool stroke)> spotColour;
};

// Colour operators ("0.5 g", "1 0 0 0 k", ...).
std::string colourOperator(const Colour& colour, bool stroke, const TextCanvas& canvas);

// Appends the content of a text flow placement: `boxToUser` maps the box's
// own upright frame (origin at its lower-left corner, in the text's
// orientation) to user space. With clip the text is clipped to the box.
void writePlacement(std::string& out, const Textflow& flow, const Textflow::Placement& placement,
                    FontTable& fonts, TextCanvas& canvas, const Matrix& boxToUser, bool clip);

// Appends one line of text in a font and size with its baseline origin at
// the origin of `textMatrix` (show_xy). The current fill colour applies.
void writeShowText(std::string& out, std::u32string_view text, int font, double size,
                   FontTable& fonts, TextCanvas& canvas, const Matrix& textMatrix);

}  // namespace pdfengine::text
