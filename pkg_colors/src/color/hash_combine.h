#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Combines the hashes of a colour's class name and components.
template <typename... Values>
std::size_t hashValues(std::string_view className, const Values&... values) {
  std::size_t seed = std::hash<std::string_view>{}(className);
  ((seed ^= std::hash<Values>{}(values) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)), ...);
  return seed;
}
