/*
 * Turns a key's enum name into text, with hyphens for underscores.
 */
#include "pkg_imposition/parameter_key.h"

#include <algorithm>

std::string asString(ParameterKey key) {
  std::string text(enumName(key));
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}
