/*
 * Combines fit positions through their names and translates error policies into option text.
 */
#include "pkg_pdflib_enums/block_property_enums.h"

FitPosition fitPositionOf(HorizontalFitPosition horizontal, VerticalFitPosition vertical) {
  if (horizontal == HorizontalFitPosition::other || vertical == VerticalFitPosition::other) {
    return FitPosition::other;
  }
  // Left and top give "left_top", so the member names of all three enumerations must keep
  // matching.
  std::string name(enumName(horizontal));
  name += '_';
  name += enumName(vertical);
  return enumByName<FitPosition>(name);
}

std::string_view errorPolicyOptionText(ErrorPolicy policy) {
  switch (policy) {
    case ErrorPolicy::returnValue:
      return "return";
    case ErrorPolicy::throwException:
      return "exception";
    case ErrorPolicy::legacy:
      return "legacy";
  }
  return "exception";
}
