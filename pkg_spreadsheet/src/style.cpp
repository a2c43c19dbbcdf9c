/*
 * Renders a style as one line of text, with its flags written as true or false.
 */
#include "pkg_spreadsheet/style.h"

std::string Style::toString() const {
  return "Style(align=" + align + ", fontColor=" + fontColor +
         ", backgroundColor=" + backgroundColor + ", bold=" + (bold ? "true" : "false") +
         ", italic=" + (italic ? "true" : "false") + ")";
}
