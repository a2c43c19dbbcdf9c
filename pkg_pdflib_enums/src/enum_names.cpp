/*
 * Throws std::invalid_argument for failed enum lookups, quoting the rejected text; the message for
 * unsupported values also lists the supported ones.
 */
#include "pkg_pdflib_enums/enum_names.h"

#include <stdexcept>

namespace enum_names_detail {

void throwNoEnumValue(std::string_view name) {
  throw std::invalid_argument("Invalid argument (name): No enum value with that name: \"" +
                              std::string(name) + "\"");
}

void throwNotSupported(std::string_view value, std::string_view supported) {
  throw std::invalid_argument("`" + std::string(value) +
                              "` is not one of the supported values: " + std::string(supported));
}

}  // namespace enum_names_detail
