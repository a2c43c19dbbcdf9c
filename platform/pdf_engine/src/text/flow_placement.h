// Puts text on the current page: the canvas that connects the text writer
// to the page, and the laying out of a text flow into a box.
#pragma once

#include <string>

#include "engine.h"
#include "text/text_writer.h"
#include "text/textflow.h"

namespace pdfengine::text {

// The current page as the text writer sees it.
TextCanvas pageCanvas(Engine& e);

// Lays out the next part of `flow` into a box of `width` x `height` whose
// upright frame (origin at its lower-left corner) `frameToUser` maps to
// user space, turned as `options` asks, and writes it unless blind. Returns
// the flow's result keyword ("_stop", "_boxfull", ...).
std::string fitTextflowInto(Engine& e, Textflow& flow, double width, double height,
                            const TextFitOptions& options, const Matrix& frameToUser);

}  // namespace pdfengine::text
