// SVG path data ("M 10 10 L 20 20 Z", all commands, absolute and relative)
// turned into path segments.
#pragma once

#include <string_view>

#include "drawing_types.h"

namespace pdfengine {

void appendSvgPath(PathDefinition& path, std::string_view data, Point offset);

}  // namespace pdfengine
