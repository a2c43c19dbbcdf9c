/*
 * Finds enumeration names by exact match and builds the "Type.member" text and the errors for
 * unknown values.
 */
#include "pkg_core/enum_names.h"

#include <stdexcept>

// The index is used directly on the caller's table of values, so names and values must stand in
// the same order.
std::size_t enumIndexByName(std::span<const std::string_view> names, std::string_view name) {
  if (auto index = findEnumName(names, name)) return *index;
  throw std::invalid_argument("Invalid argument (name): No enum value with that name: \"" +
                              std::string(name) + "\"");
}

std::string enumText(std::string_view type, std::string_view member) {
  std::string text(type);
  text += '.';
  text += member;
  return text;
}

namespace enum_names_detail {

void throwNotSupported(std::string_view value, std::string_view supported) {
  throw std::invalid_argument("`" + std::string(value) +
                              "` is not one of the supported values: " + std::string(supported));
}

}  // namespace enum_names_detail
