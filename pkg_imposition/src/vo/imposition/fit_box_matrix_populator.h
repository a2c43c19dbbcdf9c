#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pkg_imposition/fit_box_matrix.h"

// Fills a fit-box matrix once: for every side the page boxes in visiting
// order, then the slug boxes, then the crop marks.
class FitBoxMatrixPopulator {
 public:
  explicit FitBoxMatrixPopulator(FitBoxMatrix& matrix) : matrix_(matrix) {}
  void populate();

 private:
  void populatePart(FitBoxMatrixPart side);
  // Page boxes.
  void populateFlow(FitBoxMatrixPart side);
  FitBox fitBox(FitBoxMatrixPart side, std::int64_t row, std::int64_t column, int fitOrder) const;
  Orientate orientationOf(FitBoxMatrixPart side, std::int64_t row, std::int64_t column) const;
  std::vector<double> bleedValues(FitBoxMatrixPart side, std::int64_t row,
                                  std::int64_t column) const;
  // Slug boxes and crop marks.
  void populateSlugs(FitBoxMatrixPart side);
  std::optional<MmRect> slugRect(FitBoxMatrixPart side, Anchor location) const;
  void populateCropMarks(FitBoxMatrixPart side);
  void appendCropMarks(const FitBox& box, std::vector<Line2D>& marks) const;

  FitBoxMatrix& matrix_;
};
