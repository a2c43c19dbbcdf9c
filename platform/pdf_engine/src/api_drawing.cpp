// Graphics state, coordinate system and path painting on the current page.
#include <cmath>

#include "api_guard.h"
#include "line_options.h"
#include "number_text.h"
#include "option_list.h"
#include "path_geometry.h"

using namespace pdfengine;

namespace {

// Turns the C drawing calls into PDF content operators on the current page, while the page object
// keeps a parallel record of the transformation, line width and open path. A path is opened by
// moveTo, an arc or an ellipse, extended by lineTo and curves, and ended by paint, which refuses
// to run when none is open. Arguments are checked before anything is written, so a rejected
// coordinate leaves both stream and record unchanged. Stream and record have to change together,
// because later calls such as block placement compute from the recorded matrix.
void checkFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) throw EngineError(kErrArgument, "Coordinate is not a finite number");
}

// The new matrix is applied before the old one, matching how PDF combines them in the stream.
// After a translation by (100, 0), scaling by 2 takes the user point (10, 0) to (20, 0) and then
// to (120, 0).
void transform(Engine& e, const Matrix& m) {
  OutputPage& page = e.page();
  page.content().matrix(m);
  page.state().ctm = m.then(page.state().ctm);
}

// Also starts a further subpath when a path is already open; pathStart then moves to the new
// point, so a later closepath returns there and not to the first subpath.
void moveTo(OutputPage& page, Point p) {
  page.content().op({p.x, p.y}, "m");
  page.pathOpen = true;
  page.pathStart = page.currentPoint = p;
}

// Does not check for an open path; callers have to do that, since a line segment needs a current
// point to start from.
void lineTo(OutputPage& page, Point p) {
  page.content().op({p.x, p.y}, "l");
  page.currentPoint = p;
}

// The first curve starts wherever the current point already is, so callers must move or draw to
// the start of the arc beforehand. The operands are two control points and the end point.
void curves(OutputPage& page, const std::vector<Bezier>& beziers) {
  for (const Bezier& b : beziers) {
    page.content().op({b.c1.x, b.c1.y, b.c2.x, b.c2.y, b.end.x, b.end.y}, "c");
    page.currentPoint = b.end;
  }
}

// Painting operators consume the path in PDF, so pathOpen is cleared and the next segment needs a
// new starting point.
void paint(Engine& e, const char* op) {
  OutputPage& page = e.page();
  if (!page.pathOpen) throw EngineError(kErrScope, "There is no path to paint");
  page.content().op(op);
  page.pathOpen = false;
}

void arc(Engine& e, double x, double y, double r, double a, double b, bool ccw) {
  checkFinite({x, y, r, a, b});
  if (r <= 0) throw EngineError(kErrArgument, "Radius " + realText(r) + " must be positive");
  OutputPage& page = e.page();
  const Point start = arcPoint(x, y, r, r, a);
  // With a path open, a straight line joins the current point to the start of the arc. Moving to
  // the centre, adding an arc and closing therefore outlines a pie slice.
  if (page.pathOpen)
    lineTo(page, start);
  else
    moveTo(page, start);
  curves(page, arcBeziers(x, y, r, r, a, b, ccw));
}

// Starts at the rightmost point, angle 0, with a move, so no line connects it to an earlier
// subpath. The path stays open for a later paint call, and the current point is set back to the
// exact start, where closing puts it.
void ellipse(Engine& e, double x, double y, double rx, double ry) {
  checkFinite({x, y, rx, ry});
  if (rx <= 0 || ry <= 0) throw EngineError(kErrArgument, "Radius must be positive");
  OutputPage& page = e.page();
  moveTo(page, {x + rx, y});
  curves(page, arcBeziers(x, y, rx, ry, 0, 360, true));
  page.content().op("h");
  page.currentPoint = {x + rx, y};
}

}  // namespace

namespace pdfengine {

// Applies the line options shared by set_graphics_option and draw_path.
void applyLineOptions(Engine& e, const OptionList& options) {
  const LineOptions line = readLineOptions(options);
  ContentStream& content = e.page().content();
  // Options that were not given write nothing, so the values in force stay. Width is the one line
  // setting mirrored in the page state here.
  if (line.width) {
    content.op({*line.width}, "w");
    e.page().state().lineWidth = *line.width;
  }
  if (line.cap) content.op({double(*line.cap)}, "J");
  if (line.join) content.op({double(*line.join)}, "j");
  if (line.miterLimit) content.op({*line.miterLimit}, "M");
  // The d operator takes an array and a phase, which the number list of op() cannot express, so
  // the finished text goes in directly.
  if (line.dashed) content.raw(line.dashText() + " d\n");
}

}  // namespace pdfengine

extern "C" {

void PDF_save(PDF* p) {
  guardedVoid(p, "PDF_save", [&](Engine& e) {
    e.page().save();
    e.page().content().op("q");
  });
}

void PDF_restore(PDF* p) {
  guardedVoid(p, "PDF_restore", [&](Engine& e) {
    // The page record is popped before Q is written, so if that throws, no unmatched operator
    // reaches the stream.
    e.page().restore();
    e.page().content().op("Q");
  });
}

void PDF_set_graphics_option(PDF* p, const char* optlist) {
  guardedVoid(p, "PDF_set_graphics_option", [&](Engine& e) {
    const OptionList options = OptionList::parse(
        textArg(optlist),
        {"linecap", "linejoin", "miterlimit", "dasharray", "dashphase", "linewidth"});
    applyLineOptions(e, options);
  });
}

void PDF_setlinewidth(PDF* p, double width) {
  guardedVoid(p, "PDF_setlinewidth", [&](Engine& e) {
    // Written as a negated comparison so that NaN is refused too; 0 is allowed and means the
    // thinnest line the device can draw.
    if (!(width >= 0)) throw EngineError(kErrArgument, "Line width must not be negative");
    e.page().content().op({width}, "w");
    e.page().state().lineWidth = width;
  });
}

void PDF_translate(PDF* p, double tx, double ty) {
  guardedVoid(p, "PDF_translate", [&](Engine& e) {
    checkFinite({tx, ty});
    transform(e, Matrix::translation(tx, ty));
  });
}

void PDF_scale(PDF* p, double sx, double sy) {
  guardedVoid(p, "PDF_scale", [&](Engine& e) {
    checkFinite({sx, sy});
    // A zero factor would make the matrix impossible to invert, and findBlock inverts the current
    // one. Negative factors pass and mirror the axis.
    if (sx == 0 || sy == 0) throw EngineError(kErrArgument, "Scaling factor must not be 0");
    transform(e, Matrix::scaling(sx, sy));
  });
}

void PDF_rotate(PDF* p, double phi) {
  guardedVoid(p, "PDF_rotate", [&](Engine& e) {
    checkFinite({phi});
    transform(e, Matrix::rotation(phi));
  });
}

void PDF_skew(PDF* p, double alpha, double beta) {
  guardedVoid(p, "PDF_skew", [&](Engine& e) {
    checkFinite({alpha, beta});
    // fmod keeps the sign of its first argument, hence the fabs: 270 leaves 90 and -90 leaves -90,
    // and both are refused because the tangent has no value there.
    if (std::fabs(std::fmod(alpha, 180.0)) == 90 || std::fabs(std::fmod(beta, 180.0)) == 90)
      throw EngineError(kErrArgument, "Skewing angle must not be an odd multiple of 90");
    transform(e, Matrix{1, std::tan(alpha * M_PI / 180), std::tan(beta * M_PI / 180), 1, 0, 0});
  });
}

void PDF_moveto(PDF* p, double x, double y) {
  guardedVoid(p, "PDF_moveto", [&](Engine& e) {
    checkFinite({x, y});
    moveTo(e.page(), {x, y});
  });
}

void PDF_lineto(PDF* p, double x, double y) {
  guardedVoid(p, "PDF_lineto", [&](Engine& e) {
    checkFinite({x, y});
    if (!e.page().pathOpen) throw EngineError(kErrScope, "lineto without a current point");
    lineTo(e.page(), {x, y});
  });
}

void PDF_closepath(PDF* p) {
  guardedVoid(p, "PDF_closepath", [&](Engine& e) {
    if (!e.page().pathOpen) throw EngineError(kErrScope, "There is no path to close");
    e.page().content().op("h");
    // The path remains open and can still be painted; only the current point goes back, as the h
    // operator does in the stream.
    e.page().currentPoint = e.page().pathStart;
  });
}

void PDF_stroke(PDF* p) {
  guardedVoid(p, "PDF_stroke", [&](Engine& e) { paint(e, "S"); });
}
void PDF_fill(PDF* p) {
  guardedVoid(p, "PDF_fill", [&](Engine& e) { paint(e, "f"); });
}
void PDF_fill_stroke(PDF* p) {
  guardedVoid(p, "PDF_fill_stroke", [&](Engine& e) { paint(e, "B"); });
}
void PDF_closepath_stroke(PDF* p) {
  guardedVoid(p, "PDF_closepath_stroke", [&](Engine& e) { paint(e, "s"); });
}
void PDF_clip(PDF* p) {
  // W marks the path as the clipping area and n ends it without painting. The clip lasts until the
  // enclosing saved state is restored.
  guardedVoid(p, "PDF_clip", [&](Engine& e) { paint(e, "W n"); });
}

void PDF_arc(PDF* p, double x, double y, double r, double alpha, double beta) {
  guardedVoid(p, "PDF_arc", [&](Engine& e) { arc(e, x, y, r, alpha, beta, true); });
}

void PDF_arcn(PDF* p, double x, double y, double r, double alpha, double beta) {
  // With the same angles the direction decides which part is drawn: from 0 to 90 degrees PDF_arc
  // covers a quarter turn, this one the other three quarters.
  guardedVoid(p, "PDF_arcn", [&](Engine& e) { arc(e, x, y, r, alpha, beta, false); });
}

void PDF_circle(PDF* p, double x, double y, double r) {
  guardedVoid(p, "PDF_circle", [&](Engine& e) { ellipse(e, x, y, r, r); });
}

void PDF_ellipse(PDF* p, double x, double y, double rx, double ry) {
  guardedVoid(p, "PDF_ellipse", [&](Engine& e) { ellipse(e, x, y, rx, ry); });
}

}  // extern "C"
