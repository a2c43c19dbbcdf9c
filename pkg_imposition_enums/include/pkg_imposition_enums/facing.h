#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// The rotation pattern of neighbouring pages on the sheet.
enum class Facing { head_to_foot, head_to_head, side_by_side };
template <>
struct EnumNames<Facing> {
  static constexpr std::string_view type = "Facing";
  static constexpr auto members =
      std::to_array<std::string_view>({"head_to_foot", "head_to_head", "side_by_side"});
};

// The member named by `text` with every "-" read as "_" ("head-to-head");
// std::invalid_argument for a text of no member.
Facing facingFromString(std::string_view text);
