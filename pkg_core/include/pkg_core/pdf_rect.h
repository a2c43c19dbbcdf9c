#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A rectangle in PDF points from its lower-left to its upper-right corner.
// The corners are kept as given; width and height are always positive.
class PdfRect {
 public:
  constexpr PdfRect(double llx, double lly, double urx, double ury)
      : llx_(llx), lly_(lly), urx_(urx), ury_(ury) {}

  // "210x297" (any case) gives (0, 0, 210, 297); a text that does not split
  // into exactly two parts at "x" gives four zeros.
  static PdfRect fromDimensions(std::string_view text);

  constexpr double llx() const { return llx_; }
  constexpr double lly() const { return lly_; }
  constexpr double urx() const { return urx_; }
  constexpr double ury() const { return ury_; }

  double width() const;
  double height() const;
  double surface() const { return width() * height(); }
  bool isEmpty() const { return llx_ == 0 && lly_ == 0 && urx_ == 0 && ury_ == 0; }

  nlohmann::ordered_json toJson() const;
  // The four values rounded to 6 places, as the engine's option lists take
  // them: "0.0 0.0 595.0 842.0".
  std::string toPdflib() const;
  // The size in millimetres, "210x297".
  std::string toDimensionsInMm() const;
  std::string toString() const;

  friend bool operator==(const PdfRect& a, const PdfRect& b) {
    return a.llx_ == b.llx_ && a.lly_ == b.lly_ && a.urx_ == b.urx_ && a.ury_ == b.ury_;
  }
  std::size_t hash() const;

 private:
  double llx_;
  double lly_;
  double urx_;
  double ury_;
};

template <>
struct std::hash<PdfRect> {
  std::size_t operator()(const PdfRect& rect) const { return rect.hash(); }
};

// Width and height each brought to the nearest half and joined by "x":
// whole numbers without decimals, halves with one ("210.5x297").
// Not-a-number and infinities throw UnsupportedOperationError.
std::string formatDimensions(double width, double height);
