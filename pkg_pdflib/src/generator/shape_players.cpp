/*
 * Turns shape tokens into PDF paths and has them painted or used for clipping. A shape that does
 * not clip opens a drawing context in onBegin; its onEnd then builds the path, leaves the context,
 * paints, and restores the graphics state if this was the outermost context. Circle, ellipse and
 * rectangle tokens with `clip` set only enter the context and turn their path into a clipping
 * path. Coordinates pass through ScriptableVariable, which resolves the token's values to numbers
 * before the path is drawn.
 */
#include "pkg_pdflib/generator/shape_players.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing_context.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/pdflib_wrapper.h"

namespace {

using DoubleExtension::toPrecision;

// The radii are in points, 72 to the inch: 10 mm / 25.4 * 72 = 28.3465.
constexpr double kDefaultCircleRadius = 28.34645669291339;     // 10 mm
constexpr double kDefaultEllipseRadiusX = 14.173228346456694;  // 5 mm
constexpr double kDefaultEllipseRadiusY = 28.34645669291339;   // 10 mm

// A closed figure through the pairs of `numbers`, a 0 added to an odd count.
void closedFigure(PdflibWrapper& pdf, std::vector<double> numbers) {
  // Without numbers no path is started; the indexing below needs at least one pair.
  if (numbers.empty()) return;
  // With 10 20 30 40 50 the last point becomes (50, 0). The even count also keeps numbers[i + 1]
  // in range in the loop.
  if (numbers.size() % 2 != 0) numbers.push_back(0);
  pdf.moveto(numbers[0], numbers[1]);
  for (std::size_t i = 2; i < numbers.size(); i += 2) pdf.lineto(numbers[i], numbers[i + 1]);
  pdf.closepath();
}

// The numbers of a points text: commas count as blanks, every blank
// separates, and an empty piece is 0 (so an empty text is the one point 0).
std::vector<double> pointsTextNumbers(ScriptableVariable& variable, const std::string& points) {
  // "10,20 30" gives 10, 20, 30. A comma followed by a blank makes two separators, so "10, 20"
  // gives 10, 0, 20.
  std::vector<double> numbers;
  const std::string blanks = StringExtension::replaceAll(points, ",", " ");
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = blanks.find(' ', start);
    // For the last piece `blank` is npos; the huge length that results is cut by substr to the
    // rest of the text.
    numbers.push_back(variable.getDouble(ScriptValue(blanks.substr(start, blank - start))));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return numbers;
}

}  // namespace

template <class Data>
void ShapePlayerForm<Data>::onBegin() {
  DrawingContext::open(this->controller());
}

// The path has to exist before paint can use it, and the restore comes last, since it brings back
// the earlier graphics state. Nested shapes skip the restore and leave it to the outermost one.
template <class Data>
void ShapePlayerForm<Data>::onEnd() {
  buildPath();
  const bool outermost = DrawingContext::leave(this->controller());
  DrawingContext::paint(this->controller(), *this);
  if (outermost) this->controller().pdflibWrapper().restore();
}

// The member bodies above are visible in this source file alone, so each token type that uses the
// form has to be instantiated here; a new shape without its line fails to link.
template class ShapePlayerForm<Arc>;
template class ShapePlayerForm<Circle>;
template class ShapePlayerForm<Ellipse>;
template class ShapePlayerForm<Line>;
template class ShapePlayerForm<Path>;
template class ShapePlayerForm<Polygon>;
template class ShapePlayerForm<Polyline>;
template class ShapePlayerForm<Rectangle>;
template class ShapePlayerForm<Shape>;
template class ShapePlayerForm<Triangle>;

void ArcPlayer::buildPath() {
  ScriptableVariable variable(controller());
  const double cx = variable.getDouble(x);
  const double cy = variable.getDouble(y);
  const double r = variable.getDouble(radius);
  const double start = variable.getDouble(startAngle);
  const double end = variable.getDouble(endAngle);
  PdflibWrapper& pdf = controller().pdflibWrapper();
  // One negative angle is enough to switch to arcn, which runs the opposite way round: 0 to -90
  // goes through arcn, 0 to 90 through arc.
  if (start < 0 || end < 0) {
    pdf.arcn(cx, cy, r, start, end);
  } else {
    pdf.arc(cx, cy, r, start, end);
  }
  // The line to the centre and the closing line turn the arc into a pie slice; otherwise it stays
  // an open curve.
  if (closed) {
    pdf.lineto(cx, cy);
    pdf.closepath();
  }
}

void CirclePlayer::onBegin() {
  if (clip) {
    DrawingContext::enter(controller());
  } else {
    ShapePlayerForm::onBegin();
  }
}

// With `clip` set, nothing is painted and no restore is issued here, so the clipping path stays in
// force for what is drawn next in this graphics state. The path must be built before clip(), which
// takes the current path.
void CirclePlayer::onEnd() {
  if (!clip) return ShapePlayerForm::onEnd();
  buildPath();
  DrawingContext::leave(controller());
  controller().pdflibWrapper().clip();
}

void CirclePlayer::buildPath() {
  ScriptableVariable variable(controller());
  const double cx = variable.getDouble(x);
  const double cy = variable.getDouble(y);
  // The test is on the token's own value before it is resolved, not on the number getDouble
  // returns.
  const double r = radius ? variable.getDouble(radius) : kDefaultCircleRadius;
  PdflibWrapper& pdf = controller().pdflibWrapper();
  pdf.circle(cx, cy, r);
  pdf.closepath();
}

void EllipsePlayer::onBegin() {
  if (clip) {
    DrawingContext::enter(controller());
  } else {
    ShapePlayerForm::onBegin();
  }
}

// No clip() call is needed in the clipping case, because buildPath has already set the clipping
// path through draw_path.
void EllipsePlayer::onEnd() {
  if (!clip) return ShapePlayerForm::onEnd();
  buildPath();
  DrawingContext::leave(controller());
  // The clip path is made; the painting rule still runs on what is left.
  DrawingContext::paint(controller(), *this);
}

void EllipsePlayer::buildPath() {
  ScriptableVariable variable(controller());
  const double cx = variable.getDouble(x);
  const double cy = variable.getDouble(y);
  // Each radius falls back on its own: a token with only radiusx = 20 gets rx 20 and ry 28.35.
  const double rx = radiusx ? variable.getDouble(radiusx) : kDefaultEllipseRadiusX;
  const double ry = radiusy ? variable.getDouble(radiusy) : kDefaultEllipseRadiusY;
  PdflibWrapper& pdf = controller().pdflibWrapper();
  if (!clip) {
    pdf.ellipse(cx, cy, rx, ry);
    pdf.closepath();
    return;
  }
  // The path's points are relative to where it is drawn: its leftmost point
  // lies rx left of the centre, and the path is drawn at the centre.
  const int path = pdf.add_path_point(-1, -rx, 0, "ellipse",
                                      "radius={" + doubleToText(rx) + " " + doubleToText(ry) + "}");
  // With rx 20 and the centre (100, 50), the starting point (-20, 0) lands at (80, 50). The "clip"
  // option makes the drawn path the clipping path.
  pdf.draw_path(path, cx, cy, "clip close");
}

void LinePlayer::buildPath() {
  ScriptableVariable variable(controller());
  const double x1 = variable.getDouble(llx);
  const double y1 = variable.getDouble(lly);
  const double x2 = variable.getDouble(urx);
  const double y2 = variable.getDouble(ury);
  PdflibWrapper& pdf = controller().pdflibWrapper();
  // The two corners are simply start and end, so they may come in any order; the path stays open.
  pdf.moveto(x1, y1);
  pdf.lineto(x2, y2);
}

void PathPlayer::buildPath() {
  ScriptableVariable variable(controller());
  const std::string drawOptions = variable.getOptions(options);
  PdflibWrapper& pdf = controller().pdflibWrapper();
  // The -1 asks for a new path object. It serves this one drawing, so its handle is deleted
  // straight after draw_path.
  const int handle = pdf.add_path_point(-1, 0, 0, "addpath", "svgpath={" + path + "} close");
  pdf.draw_path(handle, 0, 10, drawOptions);
  pdf.delete_path(handle);
}

// An empty points text still yields one number, 0, which closedFigure pads to the point (0, 0).
void PolygonPlayer::buildPath() {
  ScriptableVariable variable(controller());
  closedFigure(controller().pdflibWrapper(), pointsTextNumbers(variable, points));
}

void PolylinePlayer::buildPath() {
  ScriptableVariable variable(controller());
  closedFigure(controller().pdflibWrapper(), pointsTextNumbers(variable, points));
}

void RectanglePlayer::onBegin() {
  if (clip) {
    DrawingContext::enter(controller());
  } else {
    ShapePlayerForm::onBegin();
  }
}

void RectanglePlayer::onEnd() {
  if (!clip) return ShapePlayerForm::onEnd();
  buildPath();
  DrawingContext::leave(controller());
  controller().pdflibWrapper().clip();
}

void RectanglePlayer::buildPath() {
  ScriptableVariable variable(controller());
  const double x1 = variable.getDouble(llx);
  const double y1 = variable.getDouble(lly);
  const double x2 = variable.getDouble(urx);
  const double y2 = variable.getDouble(ury);
  const double r = variable.getDouble(radius);
  PdflibWrapper& pdf = controller().pdflibWrapper();
  if (r != 0) {
    // Size and minimum make the order of the corners irrelevant. The four values below are the
    // centres of the corner arcs: (10, 20) to (110, 70) with r = 5 gives w 100, h 50, left 15,
    // right 105, bottom 25 and top 65.
    const double w = toPrecision(std::fabs(x2 - x1));
    const double h = toPrecision(std::fabs(y2 - y1));
    const double left = toPrecision(std::min(x1, x2) + r);
    const double right = toPrecision(std::min(x1, x2) + w - r);
    const double bottom = toPrecision(std::min(y1, y2) + r);
    const double top = toPrecision(std::min(y1, y2) + h - r);
    // Each arc after the first is joined to the one before by a straight line, so the order of the
    // arcs draws the sides. In the second branch, with the numbers above, the first arc ends at
    // (105, 70) and the next starts at (15, 70), which gives one side; closepath adds the last.
    // Changing the order or the angles of a single arc would cross the outline.
    if (controller().topdown) {
      pdf.arc(right, top, r, 270, 360);
      pdf.arc(right, bottom, r, 0, 90);
      pdf.arc(left, bottom, r, 90, 180);
      pdf.arc(left, top, r, 180, 270);
    } else {
      pdf.arc(right, top, r, 0, 90);
      pdf.arc(left, top, r, 90, 180);
      pdf.arc(left, bottom, r, 180, 270);
      pdf.arc(right, bottom, r, 270, 360);
    }
  } else {
    // Three lines draw three sides; the closepath shared by both branches draws the fourth.
    pdf.moveto(x1, y1);
    pdf.lineto(x1, y2);
    pdf.lineto(x2, y2);
    pdf.lineto(x2, y1);
  }
  pdf.closepath();
}

void ShapePlayer::buildPath() {
  ScriptableVariable variable(controller());
  std::vector<double> numbers;
  if (points) {
    for (const ScriptValue& point : *points) numbers.push_back(variable.getDouble(point));
  }
  // A single pair is no figure and draws nothing. Three numbers pass and are padded to two points:
  // 10 20 30 becomes (10, 20) and (30, 0).
  if (numbers.size() >= 3) closedFigure(controller().pdflibWrapper(), numbers);
}

void TrianglePlayer::buildPath() {
  ScriptableVariable variable(controller());
  const double ax = variable.getDouble(x);
  const double ay = variable.getDouble(y);
  const double bx = variable.getDouble(x2);
  const double by = variable.getDouble(y2);
  const double cx = variable.getDouble(x3);
  const double cy = variable.getDouble(y3);
  PdflibWrapper& pdf = controller().pdflibWrapper();
  pdf.moveto(ax, ay);
  pdf.lineto(bx, by);
  pdf.lineto(cx, cy);
  pdf.closepath();
}

// Code that copies tokens generically has to leave triangles out or handle the logic_error.
TokenPtr TrianglePlayer::copyWith() const {
  throw std::logic_error("not allowed");
}
