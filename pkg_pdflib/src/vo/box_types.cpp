/*
 * Gives boxes their text, hash and equality, and parses a box from four corner numbers. A box is
 * held as a position plus a size, so the parser turns the second corner into a width and height by
 * subtraction. Text, hash and equality all take in the kind of box, so a media box and a trim box
 * with the same numbers stay distinct.
 */
#include "pkg_pdflib/box_types.h"

#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"

namespace {

// Mixing in the shifted seed makes the order count, so swapped x and y normally hash differently.
// The unsigned arithmetic may wrap.
std::size_t combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashOf(double value) {
  return std::hash<double>{}(value);
}

}  // namespace

std::string BoxPosition::toString() const {
  return "BoxPosition(x: " + doubleToText(x) + ", y: " + doubleToText(y) + ")";
}

std::size_t BoxPosition::hash() const {
  return combine(combine(std::hash<std::string_view>{}("BoxPosition"), hashOf(x)), hashOf(y));
}

std::string BoxSize::toString() const {
  return "BoxSize(width: " + doubleToText(width) + ", height: " + doubleToText(height) + ")";
}

std::size_t BoxSize::hash() const {
  return combine(combine(std::hash<std::string_view>{}("BoxSize"), hashOf(width)), hashOf(height));
}

BoxPlacement BoxPlacement::fromObjects(const BoxPosition& position, const BoxSize& size) {
  return BoxPlacement(position.x, position.y, size.width, size.height);
}

std::string BoxPlacement::toString() const {
  return std::string(className()) + "(position: " + position_.toString() +
         ", size: " + size_.toString() + ")";
}

std::size_t BoxPlacement::hash() const {
  return combine(combine(std::hash<std::string_view>{}(className()), position_.hash()),
                 size_.hash());
}

bool operator==(const BoxPlacement& a, const BoxPlacement& b) {
  return typeid(a) == typeid(b) && a.position_ == b.position_ && a.size_ == b.size_;
}

MediaBox MediaBox::fromString(std::string_view text) {
  const std::string plain =
      StringExtension::replaceAll(StringExtension::replaceAll(text, "{", ""), "}", "");
  std::vector<double> numbers;
  std::size_t start = 0;
  // Stops after four numbers, so text behind them is ignored. Two spaces in a row give an empty
  // part, which throws.
  while (numbers.size() < 4) {
    // After the last part start is size + 1, which ends the loop and leaves a short list to the
    // count check. An empty text has start equal to size and fails on its empty part instead.
    if (start > plain.size()) break;
    std::size_t end = plain.find(' ', start);
    if (end == std::string::npos) end = plain.size();
    const std::string part = plain.substr(start, end - start);
    const auto number = DoubleExtension::tryParse(part);
    if (part.empty() || !number) {
      throw std::invalid_argument("Invalid box number '" + part + "' in '" + std::string(text) +
                                  "'");
    }
    numbers.push_back(*number);
    start = end + 1;
  }
  if (numbers.size() < 4) {
    throw std::invalid_argument("A box needs four numbers: '" + std::string(text) + "'");
  }
  return MediaBox(numbers[0], numbers[1], numbers[2] - numbers[0], numbers[3] - numbers[1]);
}
