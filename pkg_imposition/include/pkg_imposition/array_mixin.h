#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// List operations shared by the imposition settings and the fit-box matrix.
namespace ArrayMixin {

// The values brought to `count` entries: below 1 the list [0.0]; no values an
// empty list; at least `count` values all of them (a longer list is kept
// whole); one value `count` copies of it; otherwise the values repeated in
// order until there are `count` (3, 5 to five entries: 3, 5, 3, 5, 3).
std::vector<double> completeArray(const std::vector<double>& values, std::int64_t count);

// The sum of all values.
double sum(const std::vector<double>& values);

// The sum of the values from `start` up to, not including, `end`; an end below
// the start is raised to it, then both are kept within the list.
double sum(const std::vector<double>& values, std::int64_t start, std::int64_t end);

}  // namespace ArrayMixin
