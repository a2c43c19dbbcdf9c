/*
 * Describes a rectangle by two corners and turns it into JSON, engine text, a size in millimetres
 * and a hash. Sizes are derived from the corners on demand. The millimetre text goes through
 * formatDimensions, which rounds each side to the nearest half.
 */
#include "pkg_core/pdf_rect.h"

#include <cmath>

#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"

namespace {

// Rounded to 6 places; a negative zero is written as zero.
std::string engineNumber(double value) {
  // Adding 0.0 turns -0.0 into 0.0 and leaves other values alone.
  return doubleToText(DoubleExtension::toPrecision(value, 6) + 0.0);
}

// Doubling before the rounding gives steps of one half: 210.3 becomes 420.6, then 421, then
// "210.5"; 209.9 ends as "210" without a decimal.
std::string halfText(double value) {
  const double half = static_cast<double>(DoubleExtension::roundToInt(value * 2)) / 2;
  if (DoubleExtension::isInteger(half)) return intToText(static_cast<std::int64_t>(half));
  return doubleToText(DoubleExtension::toPrecisionV1(half, 1));
}

// The shifted seed makes the order count, so the same four numbers in other places normally give
// another hash.
void combine(std::size_t& seed, double value) {
  // Equal values hash equally: 0 and -0 are one value.
  seed ^= std::hash<double>{}(value == 0 ? 0.0 : value) + 0x9e3779b97f4a7c15ULL + (seed << 6) +
          (seed >> 2);
}

}  // namespace

PdfRect PdfRect::fromDimensions(std::string_view text) {
  const std::string lower = StringExtension::toLowerCase(text);
  const std::size_t x = lower.find('x');
  // Exactly one "x" in either case is required: "210X297" is read, while "210" and "1x2x3" give
  // the all-zero rectangle.
  if (x == std::string::npos || lower.find('x', x + 1) != std::string::npos) {
    return PdfRect(0, 0, 0, 0);
  }
  return PdfRect(0, 0, StringExtension::toDouble(lower.substr(0, x)),
                 StringExtension::toDouble(lower.substr(x + 1)));
}

double PdfRect::width() const {
  // The absolute value allows the corners to be given in either order.
  return std::fabs(urx_ - llx_);
}

double PdfRect::height() const {
  return std::fabs(ury_ - lly_);
}

nlohmann::ordered_json PdfRect::toJson() const {
  // The ordered JSON type keeps the keys in the sequence written here.
  return {{"llx", llx_}, {"lly", lly_}, {"urx", urx_}, {"ury", ury_}};
}

std::string PdfRect::toPdflib() const {
  return engineNumber(llx_) + " " + engineNumber(lly_) + " " + engineNumber(urx_) + " " +
         engineNumber(ury_);
}

std::string PdfRect::toDimensionsInMm() const {
  return formatDimensions(width() / DoubleExtension::kPointsPerMillimetre,
                          height() / DoubleExtension::kPointsPerMillimetre);
}

std::string PdfRect::toString() const {
  return "PdfRect(llx=" + doubleToText(llx_) + ", lly=" + doubleToText(lly_) +
         ", urx=" + doubleToText(urx_) + ", ury=" + doubleToText(ury_) +
         ", size: " + toDimensionsInMm() + ")";
}

std::size_t PdfRect::hash() const {
  std::size_t seed = std::hash<std::string_view>{}("PdfRect");
  combine(seed, llx_);
  combine(seed, lly_);
  combine(seed, urx_);
  combine(seed, ury_);
  return seed;
}

std::string formatDimensions(double width, double height) {
  return halfText(width) + "x" + halfText(height);
}
