#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// The corner of the grid that holds the first page.
enum class FlowStart { top_left, bottom_right, top_right, bottom_left };
template <>
struct EnumNames<FlowStart> {
  static constexpr std::string_view type = "FlowStart";
  static constexpr auto members =
      std::to_array<std::string_view>({"top_left", "bottom_right", "top_right", "bottom_left"});
};

// The member named by `text` with every "-" read as "_" ("top-left");
// std::invalid_argument for a text of no member.
FlowStart flowStartFromString(std::string_view text);
