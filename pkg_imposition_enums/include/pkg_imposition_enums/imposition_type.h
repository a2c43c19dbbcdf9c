#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// Whether one or both sides of the press sheet are printed.
enum class ImpositionType { single_sided, double_sided };
template <>
struct EnumNames<ImpositionType> {
  static constexpr std::string_view type = "ImpositionType";
  static constexpr auto members = std::to_array<std::string_view>({"single_sided", "double_sided"});
};

// The number of printed sides: 1 or 2.
constexpr int printedSides(ImpositionType type) {
  return type == ImpositionType::double_sided ? 2 : 1;
}

// The member named by `text` with every "-" read as "_" ("double-sided");
// std::invalid_argument for a text of no member.
ImpositionType impositionTypeFromString(std::string_view text);
