/*
 * Parses path data in one pass and appends move, line, curve and close segments to a path. A small
 * reader splits the text into command letters and numbers, and the main loop keeps the current
 * point, the subpath start, the last control point and the previous command, on which relative,
 * closing and smooth commands depend. Quadratic curves and arcs are rewritten as cubic curves.
 * Absolute coordinates are shifted by the offset, relative ones build on the current point.
 */
#include "svg_path.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine_error.h"
#include "number_text.h"
#include "path_geometry.h"

namespace pdfengine {
namespace {

// Cursor over the path text. Whitespace and commas are skipped alike, so they are interchangeable
// as separators.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  void skip() {
    while (pos_ < data_.size() &&
           (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ','))
      ++pos_;
  }
  bool done() {
    skip();
    return pos_ >= data_.size();
  }
  bool atNumber() {
    skip();
    if (pos_ >= data_.size()) return false;
    const char c = data_[pos_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  // Has no bounds check of its own: the caller must have seen done() return false, which also
  // leaves the cursor on a non-blank character.
  char command() { return data_[pos_++]; }
  // Takes the longest run that can still be one number, so no separator is needed: "10-5" gives 10
  // and -5, and "1.5.5" gives 1.5 and .5. A run that does not parse, such as a lone "-" or an
  // empty one, throws.
  double number() {
    skip();
    const size_t start = pos_;
    if (pos_ < data_.size() && (data_[pos_] == '-' || data_[pos_] == '+')) ++pos_;
    bool dot = false;
    while (pos_ < data_.size()) {
      const char c = data_[pos_];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '.' && !dot) {
        dot = true;
        ++pos_;
      } else if ((c == 'e' || c == 'E') && pos_ + 1 < data_.size()) {
        ++pos_;
        if (data_[pos_] == '-' || data_[pos_] == '+') ++pos_;
      } else {
        break;
      }
    }
    auto value = parseNumber(data_.substr(start, pos_ - start));
    if (!value)
      throw EngineError(kErrOptionValue, "Option 'svgpath' has a bad number at '" +
                                             std::string(data_.substr(start, 12)) + "'");
    return *value;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace

void appendSvgPath(PathDefinition& path, std::string_view data, Point offset) {
  Reader in(data);
  Point cur = offset, start = offset, lastControl = offset;
  char last = 0;
  auto add = [&](PathSegment::Kind kind, Point a, Point b = {}, Point c = {}) {
    path.segments.push_back(PathSegment{kind, a, b, c});
  };
  char cmd = 0;
  while (!in.done()) {
    // A number where a command could stand repeats the previous command, so "L 1 1 2 2" draws two
    // lines.
    if (!in.atNumber()) {
      cmd = in.command();
    } else if (cmd == 0) {
      throw EngineError(kErrOptionValue, "Option 'svgpath' does not start with a command");
    }
    const bool rel = std::islower(static_cast<unsigned char>(cmd));
    // Fixed once per round, so all points of a relative curve count from where the curve starts,
    // not from one another.
    const Point base = rel ? cur : offset;
    auto pt = [&]() {
      // Two statements, because x must be read before y and the evaluation order of function
      // arguments is not fixed.
      const double x = in.number();
      const double y = in.number();
      return Point{base.x + x, base.y + y};
    };
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M':
        cur = start = pt();
        add(PathSegment::Move, cur);
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        cur = pt();
        add(PathSegment::Line, cur);
        break;
      case 'H':
        cur.x = (rel ? cur.x : offset.x) + in.number();
        add(PathSegment::Line, cur);
        break;
      case 'V':
        cur.y = (rel ? cur.y : offset.y) + in.number();
        add(PathSegment::Line, cur);
        break;
      case 'C': {
        const Point c1 = pt(), c2 = pt(), end = pt();
        add(PathSegment::Curve, c1, c2, end);
        lastControl = c2;
        cur = end;
        break;
      }
      case 'S': {
        const bool smooth = last == 'C' || last == 'S';
        // Mirrors the previous second control point about the current point: with cur (10, 0) and
        // control (8, 3) the new one is (12, -3). After anything but a cubic curve, lastControl
        // does not apply and the current point is used.
        const Point c1 = smooth ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
        const Point c2 = pt(), end = pt();
        add(PathSegment::Curve, c1, c2, end);
        lastControl = c2;
        cur = end;
        break;
      }
      case 'Q':
      case 'T': {
        Point q;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        if (up == 'Q') {
          q = pt();
        } else {
          const bool smooth = last == 'Q' || last == 'T';
          q = smooth ? Point{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
        }
        const Point end = pt();
        // Raises the quadratic curve to a cubic one by placing each control point two thirds of
        // the way from an end point to q. From (0, 0) to (6, 0) with q (3, 3), they are (2, 2) and
        // (4, 2).
        add(PathSegment::Curve, {cur.x + 2.0 / 3 * (q.x - cur.x), cur.y + 2.0 / 3 * (q.y - cur.y)},
            {end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y)}, end);
        // Keeps the quadratic control point, not a cubic one, since a following T mirrors this
        // one.
        lastControl = q;
        cur = end;
        break;
      }
      case 'A': {
        double rx = std::fabs(in.number()), ry = std::fabs(in.number());
        const double phi = in.number() * M_PI / 180;
        const bool large = in.number() != 0;
        const bool sweep = in.number() != 0;
        const Point end = pt();
        // A zero radius would be divided by below, so the arc becomes a straight line.
        if (rx == 0 || ry == 0) {
          add(PathSegment::Line, end);
          cur = end;
          break;
        }
        // Endpoint to centre form (SVG implementation notes F.6.5).
        const double cs = std::cos(phi), sn = std::sin(phi);
        const double dx = (cur.x - end.x) / 2, dy = (cur.y - end.y) / 2;
        const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
        const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Radii too small to span the end points grow in proportion until they just fit: from (0,
        // 0) to (10, 0) with radii 1, lambda is 25 and both become 5.
        if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
        double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        // Rounding can push num slightly below zero when the radii only just fit; the clamp keeps
        // the square root from giving NaN.
        double coef = std::sqrt(std::max(0.0, num / (rx * rx * y1 * y1 + ry * ry * x1 * x1)));
        // Two centres fit the same end points and radii; the sign chooses the one that matches the
        // two flags.
        if (large == sweep) coef = -coef;
        const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
        const double cx = cs * cxp - sn * cyp + (cur.x + end.x) / 2;
        const double cy = sn * cxp + cs * cyp + (cur.y + end.y) / 2;
        auto angle = [](double ux, double uy, double vx, double vy) {
          return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        const double t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
        double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
        // atan2 gives the short turn, between -pi and pi. A full turn is added or taken off when
        // its sign disagrees with the sweep flag: -90 degrees with sweep set becomes 270.
        if (!sweep && dt > 0) dt -= 2 * M_PI;
        if (sweep && dt < 0) dt += 2 * M_PI;
        // Unit-circle Béziers, then scaled, rotated and moved.
        const double a = t1 * 180 / M_PI, b = (t1 + dt) * 180 / M_PI;
        const Matrix m = Matrix::scaling(rx, ry).then(Matrix{cs, sn, -sn, cs, cx, cy});
        for (const Bezier& bz : arcBeziers(0, 0, 1, 1, a, b, dt > 0))
          add(PathSegment::Curve, m.apply(bz.c1), m.apply(bz.c2), m.apply(bz.end));
        cur = end;
        break;
      }
      case 'Z':
        add(PathSegment::Close, start);
        cur = start;
        break;
      default:
        throw EngineError(kErrOptionValue,
                          std::string("Option 'svgpath' has the unknown command '") + cmd + "'");
    }
    last = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
    // Z reads no numbers, so repeating it on a following number would never advance. Clearing cmd
    // makes such a number throw instead.
    if (last == 'Z') cmd = 0;
  }
  // The end state goes back into the path so that further segments can continue from it. With
  // empty data both points are the offset.
  path.current = cur;
  path.start = start;
  path.hasCurrent = true;
}

}  // namespace pdfengine
