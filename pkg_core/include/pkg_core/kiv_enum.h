#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Shared parts of the system's enumerations: members are known by their exact
// names, and a member's text form is "<Type>.<name>".
namespace kiv_enum {

[[noreturn]] void throwNoEnumValue(std::string_view name);

// The position of `name` among `names`; std::invalid_argument holding "No enum
// value with that name" when none matches exactly.
template <std::size_t N>
std::size_t indexByName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return i;
  }
  throwNoEnumValue(name);
}

std::string text(std::string_view type, std::string_view member);

}  // namespace kiv_enum
