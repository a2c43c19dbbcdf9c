// Vector graphics loaded by load_graphics: an SVG file drawn by librsvg onto
// a one-page PDF (cairo's PDF surface) in memory, which is then placed like
// an imported page, so that paths and text stay vectors.
#pragma once

#include <memory>
#include <string>

#include "imported.h"

namespace pdfengine {

struct VectorGraphics {
  std::string filename;  // as the caller gave it
  ImportedPage page;     // the drawn page; its size is the graphic's size
};

// Throws EngineError naming `shown` when the file cannot be read or is not
// an SVG image librsvg can draw.
std::unique_ptr<VectorGraphics> loadSvg(const std::string& path, const std::string& shown);

}  // namespace pdfengine
