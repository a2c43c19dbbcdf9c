#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pkg_imposition/fit_box.h"
#include "pkg_imposition/imposition_parameters.h"
#include "pkg_imposition/line_2d.h"
#include "pkg_imposition/mm_rect.h"
#include "pkg_imposition_enums/fit_box_matrix_part.h"

class FitBoxMatrixPopulator;

// Where the pages of an imposition lie on the press sheet, per side: the grid
// of fit boxes ([row][column], row 0 at the bottom, column 0 at the left), the
// slug boxes and the crop marks. Filled completely by createWith and read-only
// afterwards; all lengths in millimetres from the sheet's lower-left corner.
class FitBoxMatrix {
 public:
  using Grid = std::vector<std::vector<FitBox>>;

  virtual ~FitBoxMatrix() = default;
  FitBoxMatrix(const FitBoxMatrix&) = delete;
  FitBoxMatrix& operator=(const FitBoxMatrix&) = delete;

  // The sides this matrix holds, front first.
  virtual std::vector<FitBoxMatrixPart> sides() const = 0;

  const ImpositionParameters& parameters() const { return parameters_; }
  // Top, right, bottom, left: the bleed, plus the crop-mark length when crop
  // marks are added.
  const std::array<double, 4>& outerExcess() const { return outerExcess_; }
  double bleed() const { return bleed_; }
  const std::vector<double>& horizontalInterspace() const { return horizontalInterspace_; }
  const std::vector<double>& reversedHorizontalInterspace() const {
    return reversedHorizontalInterspace_;
  }
  const std::vector<double>& verticalInterspace() const { return verticalInterspace_; }
  // The size of one box on the sheet: the page, turned for east and west.
  MmRect orientedFitBox() const { return orientedFitBox_; }
  std::int64_t rows() const { return rows_; }
  std::int64_t columns() const { return columns_; }

  // Copies of a side's boxes. The back of a single-sided matrix fails with
  // std::out_of_range.
  Grid getPart(FitBoxMatrixPart side) const;
  std::vector<FitBox> getSlugLines(FitBoxMatrixPart side) const;
  const std::vector<Line2D>& getCropMarks(FitBoxMatrixPart side) const;

  // The rectangle the grid of pages fills after trimming, placed by the
  // anchors and offsets. A vertical anchor top, or a horizontal anchor left or
  // right, fails with NotImplementedException.
  MmRect getTrimBounds(FitBoxMatrixPart side) const;
  // The trim rectangle grown by the bleed on every side.
  MmRect getBleedBounds(FitBoxMatrixPart side) const;

 protected:
  explicit FitBoxMatrix(ImpositionParameters parameters);
  // Sets up the matrix from its settings, then fills every side.
  static void populate(FitBoxMatrix& matrix);

 private:
  friend class FitBoxMatrixPopulator;

  // The page number of the box visited as `fitOrder` on `side`.
  virtual int pageNumberOf(FitBoxMatrixPart side, int fitOrder) const = 0;

  // The lower-left corner (x, y) of a grid of the given size on `side`.
  std::array<double, 2> origin(FitBoxMatrixPart side, double width, double height) const;
  const std::vector<double>& horizontalInterspaceOf(FitBoxMatrixPart side) const;
  // The rectangle of the box at (row, column) on `side`.
  MmRect fitBoxBounds(FitBoxMatrixPart side, std::int64_t row, std::int64_t column) const;

  // Stores a grid of placeholders (empty without rows or columns) and answers
  // a copy to fill.
  Grid setPart(FitBoxMatrixPart side);
  void updatePart(FitBoxMatrixPart side, Grid grid);
  void updateSlugs(FitBoxMatrixPart side, std::vector<FitBox> slugs);
  std::vector<Line2D>& setCropMarks(FitBoxMatrixPart side);

  ImpositionParameters parameters_;
  std::array<double, 4> outerExcess_{};
  double bleed_ = 0;
  std::vector<double> horizontalInterspace_;
  std::vector<double> reversedHorizontalInterspace_;
  std::vector<double> verticalInterspace_;
  MmRect orientedFitBox_;
  std::int64_t rows_ = 0;
  std::int64_t columns_ = 0;
  std::array<std::optional<Grid>, 2> parts_;
  std::array<std::optional<std::vector<FitBox>>, 2> slugs_;
  std::array<std::optional<std::vector<Line2D>>, 2> cropMarks_;
};

// The front of a sheet printed on one side; pages 1, 2, 3, ... in fit order.
class SingleSidedFitBoxMatrix final : public FitBoxMatrix {
 public:
  static std::unique_ptr<FitBoxMatrix> createWith(const ImpositionParameters& parameters);
  std::vector<FitBoxMatrixPart> sides() const override { return {FitBoxMatrixPart::front}; }

 private:
  using FitBoxMatrix::FitBoxMatrix;
  int pageNumberOf(FitBoxMatrixPart side, int fitOrder) const override;
};

// Front and back of a sheet printed on both sides; odd pages on the front,
// even pages on the back.
class DoubleSidedFitBoxMatrix final : public FitBoxMatrix {
 public:
  static std::unique_ptr<FitBoxMatrix> createWith(const ImpositionParameters& parameters);
  std::vector<FitBoxMatrixPart> sides() const override {
    return {FitBoxMatrixPart::front, FitBoxMatrixPart::back};
  }

 private:
  using FitBoxMatrix::FitBoxMatrix;
  int pageNumberOf(FitBoxMatrixPart side, int fitOrder) const override;
};
