// Reads page box options ({llx lly urx ury}) of begin_page_ext.
#pragma once

#include <optional>

#include "geometry.h"
#include "option_list.h"

namespace pdfengine {

std::optional<Rect> boxOption(const OptionList& options, const char* key);

}  // namespace pdfengine
