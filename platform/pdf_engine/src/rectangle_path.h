// The boundingbox/rectangle answers of the info functions: a path object
// (as made by add_path_point) around four corners in user space, ready for
// draw_path at 0, 0.
#pragma once

#include <array>

#include "geometry.h"

namespace pdfengine {

class Engine;

int rectanglePath(Engine& e, const std::array<Point, 4>& corners);

}  // namespace pdfengine
