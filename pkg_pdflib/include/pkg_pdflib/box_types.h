#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pkg_core/pdf_rect.h"

// A position in PDF points.
class BoxPosition {
 public:
  BoxPosition(double x, double y) : x(x), y(y) {}
  double x;
  double y;
  std::string toString() const;
  friend bool operator==(const BoxPosition&, const BoxPosition&) = default;
  std::size_t hash() const;
};

// A size in PDF points.
class BoxSize {
 public:
  BoxSize(double width, double height) : width(width), height(height) {}
  double width;
  double height;
  // Both 0 (a NaN in either makes it false).
  bool isEmpty() const { return width == 0 && height == 0; }
  std::string toString() const;
  friend bool operator==(const BoxSize&, const BoxSize&) = default;
  std::size_t hash() const;
};

// A rectangle given by a position and a size; MediaBox and TrimBox are its
// two kinds of page box. Values of different kinds are never equal.
class BoxPlacement {
 public:
  BoxPlacement(double x, double y, double width, double height)
      : position_(x, y), size_(width, height) {}
  virtual ~BoxPlacement() = default;
  BoxPlacement(const BoxPlacement&) = default;
  BoxPlacement& operator=(const BoxPlacement&) = default;

  static BoxPlacement fromObjects(const BoxPosition& position, const BoxSize& size);

  const BoxPosition& position() const { return position_; }
  const BoxSize& size() const { return size_; }
  double left() const { return position_.x; }
  double bottom() const { return position_.y; }
  double right() const { return position_.x + size_.width; }
  double top() const { return position_.y + size_.height; }
  PdfRect toPdfRect() const { return PdfRect(left(), bottom(), right(), top()); }

  std::string toString() const;
  std::size_t hash() const;
  friend bool operator==(const BoxPlacement& a, const BoxPlacement& b);

 protected:
  virtual std::string_view className() const { return "BoxPlacement"; }

 private:
  BoxPosition position_;
  BoxSize size_;
};

// A page's MediaBox.
class MediaBox : public BoxPlacement {
 public:
  using BoxPlacement::BoxPlacement;
  // The engine's box text: llx, lly, urx and ury separated by single blanks,
  // with or without braces. Fewer than four numbers, or a part that is no
  // number, fails with std::invalid_argument.
  static MediaBox fromString(std::string_view text);

 protected:
  std::string_view className() const override { return "MediaBox"; }
};

// A page's TrimBox.
class TrimBox : public BoxPlacement {
 public:
  using BoxPlacement::BoxPlacement;

 protected:
  std::string_view className() const override { return "TrimBox"; }
};
