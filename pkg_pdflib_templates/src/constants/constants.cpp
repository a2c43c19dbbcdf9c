/*
 * Builds the pattern on the first call and shares it afterwards.
 */
#include "pkg_pdflib_templates/constants.h"

const std::regex& reOptimizedPakket() {
  static const std::regex pattern("Pakket [A-Z]+");
  return pattern;
}
