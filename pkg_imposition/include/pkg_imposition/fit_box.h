#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_imposition/mm_rect.h"
#include "pkg_imposition_enums/orientate.h"

class FitBoxBuilder;

// One page position on a side of the press sheet (or one slug box), in
// millimetres from the sheet's lower-left corner. Compared by value over all
// fields; ordered by fit order.
class FitBox {
 public:
  // The box that fills a grid before it is populated: all numbers 0, north,
  // the five counters -1, bleed values all 0.
  static FitBox placeholder();

  double x() const { return x_; }
  double y() const { return y_; }
  double width() const { return width_; }
  double height() const { return height_; }
  Orientate orientation() const { return orientation_; }
  double rotation() const { return rotation_; }
  int pageNumber() const { return pageNumber_; }
  int boxNumber() const { return boxNumber_; }
  int fitOrder() const { return fitOrder_; }
  int row() const { return row_; }
  int column() const { return column_; }
  // Top, right, bottom, left.
  const std::vector<double>& bleedValues() const { return bleedValues_; }

  MmRect bounds() const { return {x_, y_, width_, height_}; }
  // The box grown by its own bleed on each side.
  MmRect getBleedBounds() const;

  // Negative, zero or positive as this box's fit order is below, equal to or
  // above the other's.
  int compareTo(const FitBox& other) const;

  // "FitBox(x: 10.0, y: 13.0, width: 148.0, ..., bleedValues: [2.0, 2.0, 3.0, 3.0])".
  std::string toString() const;

  friend bool operator==(const FitBox&, const FitBox&) = default;

 private:
  friend class FitBoxBuilder;
  FitBox() = default;

  double x_ = 0;
  double y_ = 0;
  double width_ = 0;
  double height_ = 0;
  Orientate orientation_ = Orientate::north;
  double rotation_ = 0;
  int pageNumber_ = -1;
  int boxNumber_ = -1;
  int fitOrder_ = -1;
  int row_ = -1;
  int column_ = -1;
  std::vector<double> bleedValues_{0, 0, 0, 0};
};

// Collects a fit box's fields; build checks them first.
class FitBoxBuilder {
 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  Orientate orientation = Orientate::north;
  double rotation = 0;
  std::optional<int> pageNumber;
  std::optional<int> boxNumber;
  std::optional<int> fitOrder;
  std::optional<int> row;
  std::optional<int> column;
  std::vector<double> bleedValues{3.0, 3.0, 3.0, 3.0};

  // Fails with std::runtime_error at the first fault, in this order: "Must
  // supply a dimension" (width x height not above 0), "Must supply a page
  // number", "... a box number", "... a fit order", "... a row", "... a
  // column", "Bleedvalues must contain 4 values".
  const FitBoxBuilder& validate() const;
  FitBox build() const;
};
