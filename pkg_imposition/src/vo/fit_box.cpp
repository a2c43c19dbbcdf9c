/*
 * Builds, measures, orders and prints the boxes placed on a sheet. FitBoxBuilder checks its fields
 * and then copies them into a FitBox, so a built box has its numbers set and exactly four bleed
 * values. The placeholder skips these checks; it fills a grid until real boxes replace it. Bleed
 * values run top, right, bottom, left.
 */
#include "pkg_imposition/fit_box.h"

#include <stdexcept>

#include "pkg_core/number_text.h"

FitBox FitBox::placeholder() {
  return FitBox();
}

// The lower-left corner moves by the left and bottom bleeds, the size grows by both opposite ones:
// 148 x 210 at (10, 13) with bleeds 2, 2, 3, 3 gives 153 x 215 at (7, 10).
MmRect FitBox::getBleedBounds() const {
  const double top = bleedValues_[0];
  const double right = bleedValues_[1];
  const double bottom = bleedValues_[2];
  const double left = bleedValues_[3];
  return {x_ - left, y_ - bottom, width_ + left + right, height_ + top + bottom};
}

int FitBox::compareTo(const FitBox& other) const {
  return fitOrder_ < other.fitOrder_ ? -1 : (fitOrder_ > other.fitOrder_ ? 1 : 0);
}

std::string FitBox::toString() const {
  std::string bleeds = "[";
  for (double value : bleedValues_) {
    if (bleeds.size() > 1) bleeds += ", ";
    bleeds += doubleToText(value);
  }
  bleeds += "]";
  return "FitBox(x: " + doubleToText(x_) + ", y: " + doubleToText(y_) +
         ", width: " + doubleToText(width_) + ", height: " + doubleToText(height_) +
         ", orientation: " + enumText(orientation_) + ", rotation: " + doubleToText(rotation_) +
         ", pageNumber: " + intToText(pageNumber_) + ", boxNumber: " + intToText(boxNumber_) +
         ", fitOrder: " + intToText(fitOrder_) + ", row: " + intToText(row_) +
         ", column: " + intToText(column_) + ", bleedValues: " + bleeds + ")";
}

const FitBoxBuilder& FitBoxBuilder::validate() const {
  // Negated so that NaN fails too; two negative sizes pass, as their product is positive.
  if (!(width * height > 0)) throw std::runtime_error("Must supply a dimension");
  if (!pageNumber) throw std::runtime_error("Must supply a page number");
  if (!boxNumber) throw std::runtime_error("Must supply a box number");
  if (!fitOrder) throw std::runtime_error("Must supply a fit order");
  if (!row) throw std::runtime_error("Must supply a row");
  if (!column) throw std::runtime_error("Must supply a column");
  if (bleedValues.size() != 4) throw std::runtime_error("Bleedvalues must contain 4 values");
  return *this;
}

FitBox FitBoxBuilder::build() const {
  validate();
  FitBox box;
  box.x_ = x;
  box.y_ = y;
  box.width_ = width;
  box.height_ = height;
  box.orientation_ = orientation;
  box.rotation_ = rotation;
  box.pageNumber_ = *pageNumber;
  box.boxNumber_ = *boxNumber;
  box.fitOrder_ = *fitOrder;
  box.row_ = *row;
  box.column_ = *column;
  box.bleedValues_ = bleedValues;
  return box;
}
