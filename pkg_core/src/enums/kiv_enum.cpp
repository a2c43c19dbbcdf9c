/*
 * Builds the "Type.member" text of an enumeration member and throws std::invalid_argument for a
 * name that belongs to none.
 */
#include "pkg_core/kiv_enum.h"

#include <stdexcept>

namespace kiv_enum {

void throwNoEnumValue(std::string_view name) {
  throw std::invalid_argument("Invalid argument (name): No enum value with that name: \"" +
                              std::string(name) + "\"");
}

std::string text(std::string_view type, std::string_view member) {
  std::string result(type);
  result += '.';
  result += member;
  return result;
}

}  // namespace kiv_enum
