// Writes colours into content streams and makes the per-document objects
// behind spot colours and graphics states.
#pragma once

#include <string>

#include "engine.h"

namespace pdfengine {

// Emits the operators that make `colour` the fill or stroke colour.
void emitColour(Engine& e, const Colour& colour, bool stroke);

// The /Separation colour space of spot handle `spot` in the current document.
QPDFObjectHandle spotColourSpace(Engine& e, int spot);

// Reads a colour option value: {gray g}, {rgb r g b}, {cmyk c m y k},
// {spotname {name} tint}.
Colour parseColourOption(Engine& e, const std::string& key, const OptionValue& value);

}  // namespace pdfengine
