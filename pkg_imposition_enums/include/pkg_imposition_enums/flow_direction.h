#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// Whether pages run along the rows first or along the columns first.
enum class FlowDirection { horizontal, vertical };
template <>
struct EnumNames<FlowDirection> {
  static constexpr std::string_view type = "FlowDirection";
  static constexpr auto members = std::to_array<std::string_view>({"horizontal", "vertical"});
};

// The member named exactly `text`; std::invalid_argument for any other text.
FlowDirection flowDirectionFromString(std::string_view text);
