#pragma once

#include <array>

#include "geometry.h"
#include "option_list.h"
#include "output_page.h"

namespace pdfengine::text {

// Records a placed rectangle under the name of a matchbox option
// (matchbox={name={n}}) on the page.
void recordMatchbox(OutputPage& page, const OptionValue& option,
                    const std::array<Point, 4>& corners);

}  // namespace pdfengine::text
