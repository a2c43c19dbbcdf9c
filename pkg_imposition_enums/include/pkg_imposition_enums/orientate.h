#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// The way a page's head points on the sheet.
enum class Orientate { north, east, south, west };
template <>
struct EnumNames<Orientate> {
  static constexpr std::string_view type = "Orientate";
  static constexpr auto members =
      std::to_array<std::string_view>({"north", "east", "south", "west"});
};

// The member named exactly `text`; std::invalid_argument for any other text.
Orientate orientateFromString(std::string_view text);
