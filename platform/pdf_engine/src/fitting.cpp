/*
 * Computes how an object is scaled, turned and shifted into a box. FitOptions::read() changes only
 * the fields whose options are present, so it can be called again to lay one option list over
 * another. fitObject() then builds one matrix step by step, and each step leaves the lower-left
 * corner at the origin because the next one relies on it.
 */
#include "fitting.h"

#include <algorithm>

#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {
namespace {

// Gives a percentage of the free space. "center" fits both directions and so leaves `vertical` as
// the caller set it.
double positionKeyword(const std::string& word, bool& vertical) {
  if (word == "left") return vertical = false, 0;
  if (word == "right") return vertical = false, 100;
  if (word == "bottom") return vertical = true, 0;
  if (word == "top") return vertical = true, 100;
  if (word == "center") return 50;
  throw EngineError(kErrOptionValue, "Option 'position' has the unknown keyword '" + word + "'");
}

double positionItem(const OptionValue& item, bool& isKeyword, bool& vertical) {
  if (auto n = parseNumber(item.text())) {
    isKeyword = false;
    return *n;
  }
  isKeyword = true;
  return positionKeyword(lowerCase(item.text()), vertical);
}

}  // namespace

void FitOptions::read(const OptionList& options) {
  if (auto box = options.numbers("boxsize", 2)) boxsize = std::make_pair((*box)[0], (*box)[1]);
  if (options.has("fitmethod")) {
    fitmethod = options.keyword("fitmethod", "nofit");
    static const char* methods[] = {"nofit", "clip", "meet", "slice", "entire", "auto"};
    if (std::none_of(std::begin(methods), std::end(methods),
                     [&](const char* m) { return fitmethod == m; }))
      throw EngineError(kErrOptionValue,
                        "Option 'fitmethod' has the unknown keyword '" + fitmethod + "'");
  }
  if (const OptionValue* position = options.find("position")) {
    // A bare value is treated as a list of one, so position=center and position={center} take the
    // same path.
    std::vector<OptionValue> items =
        position->braced() ? position->items() : std::vector<OptionValue>{*position};
    if (items.empty() || items.size() > 2)
      throw EngineError(kErrOptionValue,
                        "Option 'position' has the bad value '" + position->text() + "'");
    bool keyword = false, vertical = false;
    if (items.size() == 1) {
      const double v = positionItem(items[0], keyword, vertical);
      // {top} gives x 50 and y 100. "center" or a single number holds for both directions: 25
      // gives 25 and 25.
      if (keyword && lowerCase(items[0].text()) != "center") {
        // A single side keyword centres the other direction.
        positionX = vertical ? 50 : v;
        positionY = vertical ? v : 50;
      } else {
        positionX = positionY = v;
      }
    } else {
      bool k1 = false, v1 = false, k2 = false, v2 = false;
      const double a = positionItem(items[0], k1, v1);
      const double b = positionItem(items[1], k2, v2);
      // Keywords may come in either order: {top left} is {left top}.
      if (k1 && k2 && v1 && !v2) {
        positionX = b;
        positionY = a;
      } else {
        positionX = a;
        positionY = b;
      }
    }
  }
  if (options.has("orientate")) {
    const std::string word = options.keyword("orientate", "north");
    if (word == "north")
      orientate = 0;
    else if (word == "west")
      orientate = 90;
    else if (word == "south")
      orientate = 180;
    else if (word == "east")
      orientate = 270;
    else
      throw EngineError(kErrOptionValue,
                        "Option 'orientate' has the unknown keyword '" + word + "'");
  }
  if (const OptionValue* scale = options.find("scale")) {
    std::vector<OptionValue> items =
        scale->braced() ? scale->items() : std::vector<OptionValue>{*scale};
    if (items.empty() || items.size() > 2)
      throw EngineError(kErrOptionValue,
                        "Option 'scale' has the bad value '" + scale->text() + "'");
    scaleX = parseNumberValue("scale", items[0].text());
    scaleY = items.size() == 2 ? parseNumberValue("scale", items[1].text()) : scaleX;
    // A factor of 0 would flatten the object and leave a matrix that cannot be inverted. Negative
    // factors are allowed and mirror it.
    if (scaleX == 0 || scaleY == 0)
      throw EngineError(kErrOptionValue, "Option 'scale' must not be 0");
  }
}

FitResult fitObject(double width, double height, const FitOptions& options) {
  // 1. Natural size, scaled.
  const double w = width * std::abs(options.scaleX);
  const double h = height * std::abs(options.scaleY);
  Matrix m = Matrix::scaling(options.scaleX, options.scaleY);
  // Mirroring puts the object on the negative side of the origin, and the shift brings it back. A
  // width of 100 scaled by -0.5 covers -50 to 0, then 0 to 50.
  if (options.scaleX < 0) m = m.then(Matrix::translation(w, 0));
  if (options.scaleY < 0) m = m.then(Matrix::translation(0, h));

  // 2. Turn so that the object's top points as asked; keep the lower-left
  //    corner at the origin.
  double ow = w, oh = h;
  switch (options.orientate) {
    case 90:  // west: a quarter turn counter-clockwise
      // Maps x, y to h - y, x. For a 200 by 100 object the corner 200, 0 lands on 100, 200, so the
      // turned object is 100 wide and 200 high and still starts at the origin.
      m = m.then(Matrix{0, 1, -1, 0, h, 0});
      ow = h, oh = w;
      break;
    case 180:
      m = m.then(Matrix{-1, 0, 0, -1, w, h});
      break;
    case 270:  // east: a quarter turn clockwise
      m = m.then(Matrix{0, -1, 1, 0, 0, w});
      ow = h, oh = w;
      break;
    default:
      break;
  }

  FitResult result;
  // Without a box there is no free space to share out, so fitmethod and position have no effect
  // and the reported size is the object's own.
  if (!options.boxsize) {
    result.objectToReference = m;
    result.width = ow;
    result.height = oh;
    result.scaleX = options.scaleX;
    result.scaleY = options.scaleY;
    return result;
  }

  // 3. Fit into the box.
  const double bw = options.boxsize->first, bh = options.boxsize->second;
  double sx = 1, sy = 1;
  std::string method = options.fitmethod;
  // "auto" shrinks but never enlarges: in a 200 by 200 box, a 300 by 100 object is fitted with
  // "meet", while a 100 by 100 one keeps its size.
  if (method == "auto") method = (ow > bw || oh > bh) ? "meet" : "nofit";
  // An object without width or height keeps factors of 1, which avoids dividing by zero.
  if (ow > 0 && oh > 0) {
    if (method == "meet") {
      // The smaller ratio keeps the whole object inside. A 400 by 200 object in a 200 by 200 box
      // has ratios 0.5 and 1: "meet" takes 0.5 and gives 200 by 100, "slice" takes 1 and fills the
      // box with the sides cut off.
      sx = sy = std::min(bw / ow, bh / oh);
    } else if (method == "slice") {
      sx = sy = std::max(bw / ow, bh / oh);
    } else if (method == "entire") {
      sx = bw / ow;
      sy = bh / oh;
    }
  }
  const double pw = ow * sx, ph = oh * sy;
  // The position is a share of the free space: 100 free units at 50 percent shift by 50. If the
  // object is larger than the box, the space is negative, so a width of 400 in 200 shifts by -100
  // and sticks out equally on both sides.
  const double dx = (bw - pw) * options.positionX / 100.0;
  const double dy = (bh - ph) * options.positionY / 100.0;
  m = m.then(Matrix::scaling(sx, sy)).then(Matrix::translation(dx, dy));

  result.objectToReference = m;
  // Uses the resolved method, so "auto" never clips. With "nofit" the object may run over the edge
  // of the box.
  result.clip = method == "clip" || method == "slice";
  result.clipRect = Rect{0, 0, bw, bh};
  // With a box, the reported size is the box's, however much of it the object covers.
  result.width = bw;
  result.height = bh;
  result.scaleX = sx * options.scaleX;
  result.scaleY = sy * options.scaleY;
  return result;
}

}  // namespace pdfengine
