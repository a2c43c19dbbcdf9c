/*
 * Tells the front of a press sheet from its back and lists both names in declaration order.
 */
#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// A side of the press sheet.
enum class FitBoxMatrixPart { front, back };
template <>
struct EnumNames<FitBoxMatrixPart> {
  static constexpr std::string_view type = "FitBoxMatrixPart";
  static constexpr auto members = std::to_array<std::string_view>({"front", "back"});
};
