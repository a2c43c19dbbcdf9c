/*
 * Lengthens a list by cycling through its own values and sums a list or a clamped range of it.
 */
#include "pkg_imposition/array_mixin.h"

#include <algorithm>
#include <numeric>

namespace ArrayMixin {

std::vector<double> completeArray(const std::vector<double>& values, std::int64_t count) {
  // Tested before emptiness, so a count below 1 gives one 0.0 even for an empty list.
  if (count < 1) return {0.0};
  if (values.empty()) return {};
  const auto wanted = static_cast<std::size_t>(count);
  if (values.size() >= wanted) return values;
  // 3 and 5 wanted five times give 3, 5, 3, 5, 3.
  std::vector<double> completed;
  completed.reserve(wanted);
  while (completed.size() < wanted) completed.push_back(values[completed.size() % values.size()]);
  return completed;
}

double sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

double sum(const std::vector<double>& values, std::int64_t start, std::int64_t end) {
  const auto length = static_cast<std::int64_t>(values.size());
  // An end before the start makes the range empty, with sum 0.
  end = std::max(end, start);
  start = std::clamp<std::int64_t>(start, 0, length);
  end = std::clamp<std::int64_t>(end, 0, length);
  return std::accumulate(values.begin() + start, values.begin() + end, 0.0);
}

}  // namespace ArrayMixin
