#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// Where the page grid sits on the press sheet; where slug lines are placed.
enum class Anchor { top, right, bottom, left, center };
template <>
struct EnumNames<Anchor> {
  static constexpr std::string_view type = "Anchor";
  static constexpr auto members =
      std::to_array<std::string_view>({"top", "right", "bottom", "left", "center"});
};

// The member named exactly `text`; std::invalid_argument for any other text.
Anchor anchorFromString(std::string_view text);
