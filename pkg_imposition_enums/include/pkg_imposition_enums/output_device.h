#pragma once

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// The press a template is made for; only recorded with the settings.
enum class OutputDevice { nexpress };
template <>
struct EnumNames<OutputDevice> {
  static constexpr std::string_view type = "OutputDevice";
  static constexpr auto members = std::to_array<std::string_view>({"nexpress"});
};
