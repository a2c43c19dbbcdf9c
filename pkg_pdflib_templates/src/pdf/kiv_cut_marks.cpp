/*
 * Builds the two lines of each corner by moving outward from the trim box's edges, to the near end
 * at d1 and the far end at d2. Lower corners subtract from lly and upper ones add to ury, so y
 * must grow upward on the page.
 */
#include "pkg_pdflib_templates/kiv_cut_marks.h"

#include <memory>
#include <string>

#include "pkg_pdflib_tokens/shape_tokens.h"

namespace {

// 3 mm and 10 mm in points.
constexpr double d1 = 8.503937007874017;
constexpr double d2 = 28.34645669291339;

TokenPtr mark(double x1, double y1, double x2, double y2, std::string comment) {
  return std::make_shared<Line>(x1, y1, x2, y2, TokenList{}, std::move(comment));
}

}  // namespace

namespace KivCutMarks {

TokenList lowerLeft(const PdfRect& t) {
  // With llx at 100 the horizontal mark runs from about 71.65 to 91.50, at the height of lly.
  return {mark(t.llx() - d2, t.lly(), t.llx() - d1, t.lly(), "ll h"),
          mark(t.llx(), t.lly() - d2, t.llx(), t.lly() - d1, "ll v")};
}

TokenList upperLeft(const PdfRect& t) {
  return {mark(t.llx() - d2, t.ury(), t.llx() - d1, t.ury(), "ul h"),
          mark(t.llx(), t.ury() + d1, t.llx(), t.ury() + d2, "ul v")};
}

TokenList upperRight(const PdfRect& t) {
  return {mark(t.urx() + d1, t.ury(), t.urx() + d2, t.ury(), "ur h"),
          mark(t.urx(), t.ury() + d1, t.urx(), t.ury() + d2, "ur v")};
}

TokenList lowerRight(const PdfRect& t) {
  return {mark(t.urx() + d1, t.lly(), t.urx() + d2, t.lly(), "lr h"),
          mark(t.urx(), t.lly() - d1, t.urx(), t.lly() - d2, "lr v")};
}

}  // namespace KivCutMarks
