#pragma once

#include <functional>
#include <string>

#include "pkg_imposition/imposition_generator.h"

namespace imposition_test {

// The hand-worked sheet: 320 x 450 portrait, pages 148 x 210 portrait in
// 2 x 2 with 4 mm gaps, bleed 3, crop marks of 5 mm on, centred, north,
// head to foot, starting top left, horizontal flow, double-sided.
ImpositionGeneratorBuilder workedExample();

// What a call throws, as "<kind>: <message>", or "<no failure>".
std::string failureOf(const std::function<void()>& call);

}  // namespace imposition_test
