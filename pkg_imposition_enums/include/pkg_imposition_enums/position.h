#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// Whether the longer side of a rectangle is its height or its width.
enum class Position { portrait, landscape };
template <>
struct EnumNames<Position> {
  static constexpr std::string_view type = "Position";
  static constexpr auto members = std::to_array<std::string_view>({"portrait", "landscape"});
};

// The member named exactly `text`, the empty text giving portrait;
// std::invalid_argument for any other text.
Position positionFromString(std::string_view text);
