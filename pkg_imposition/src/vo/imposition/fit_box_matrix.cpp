/*
 * Holds the geometry of an imposed sheet and the boxes, slugs and crop marks of its sides. A
 * factory constructs the single- or double-sided matrix, then populate copies the settings and
 * lets the populator fill each side through the set and update methods. Afterwards the getters
 * hand out the results. Positions follow from the trim bounds, which depend on the oriented page
 * size that the populator sets first.
 */
#include "pkg_imposition/fit_box_matrix.h"

#include <algorithm>
#include <stdexcept>

#include "fit_box_matrix_populator.h"
#include "pkg_core/not_implemented_exception.h"
#include "pkg_imposition/array_mixin.h"

namespace {

std::size_t indexOf(FitBoxMatrixPart side) {
  return enumIndex(side);
}

template <typename T>
const T& held(const std::optional<T>& value) {
  // A slot is empty until its side has been populated, so asking a single-sided matrix for its
  // back ends here.
  if (!value) throw std::out_of_range("A single-sided imposition has no back");
  return *value;
}

}  // namespace

FitBoxMatrix::FitBoxMatrix(ImpositionParameters parameters) : parameters_(std::move(parameters)) {}

// Runs on the finished object, not in the constructor, because the populator calls pageNumberOf,
// which the derived class supplies. The settings must be copied before the populator starts, since
// it reads them from the matrix.
void FitBoxMatrix::populate(FitBoxMatrix& matrix) {
  const ImpositionParameters& p = matrix.parameters_;
  matrix.rows_ = p.getRowCount();
  matrix.columns_ = p.getColumnCount();
  matrix.bleed_ = p.getBleed();
  matrix.verticalInterspace_ = p.getVerticalInterspace();
  matrix.horizontalInterspace_ = p.getHorizontalInterspace();
  matrix.reversedHorizontalInterspace_.assign(matrix.horizontalInterspace_.rbegin(),
                                              matrix.horizontalInterspace_.rend());
  // With 3 mm of bleed and 5 mm marks this is 8; without crop marks it is 3.
  const double excess = matrix.bleed_ + (p.getUseCropmarks() ? p.getCropmarkLength() : 0);
  matrix.outerExcess_ = {excess, excess, excess, excess};
  FitBoxMatrixPopulator(matrix).populate();
}

FitBoxMatrix::Grid FitBoxMatrix::getPart(FitBoxMatrixPart side) const {
  return held(parts_[indexOf(side)]);
}

std::vector<FitBox> FitBoxMatrix::getSlugLines(FitBoxMatrixPart side) const {
  return held(slugs_[indexOf(side)]);
}

const std::vector<Line2D>& FitBoxMatrix::getCropMarks(FitBoxMatrixPart side) const {
  return held(cropMarks_[indexOf(side)]);
}

std::array<double, 2> FitBoxMatrix::origin(FitBoxMatrixPart side, double width,
                                           double height) const {
  const MmRect sheet = parameters_.getSheet();
  const double offsetX = parameters_.getOffsetX();
  const double offsetY = parameters_.getOffsetY();
  // The horizontal offset changes sign on the back, so that both sides shift the same way on the
  // sheet once it is turned over. A positive vertical offset moves both sides down.
  const double x =
      (sheet.width - width) / 2 + (side == FitBoxMatrixPart::front ? offsetX : -offsetX);
  double y = (sheet.height - height) / 2 - offsetY;
  const Anchor vertical = parameters_.getVerticalAnchor();
  // Keeps bleed and marks on the sheet: an excess of 8 and an offset of 2 give y 6. Anchors other
  // than bottom and top keep the centred value.
  if (vertical == Anchor::bottom) y = outerExcess_[2] - offsetY;
  if (vertical == Anchor::top) throw NotImplementedException();
  const Anchor horizontal = parameters_.getHorizontalAnchor();
  if (horizontal == Anchor::left || horizontal == Anchor::right) throw NotImplementedException();
  return {x, y};
}

MmRect FitBoxMatrix::getTrimBounds(FitBoxMatrixPart side) const {
  const double width = static_cast<double>(columns_) * orientedFitBox_.width +
                       ArrayMixin::sum(horizontalInterspace_);
  const double height =
      static_cast<double>(rows_) * orientedFitBox_.height + ArrayMixin::sum(verticalInterspace_);
  // The unclamped size sets the origin; only the returned size is held at zero or more.
  const auto [x, y] = origin(side, width, height);
  return {x, y, std::max(width, 0.0), std::max(height, 0.0)};
}

MmRect FitBoxMatrix::getBleedBounds(FitBoxMatrixPart side) const {
  const MmRect trim = getTrimBounds(side);
  return {trim.x - bleed_, trim.y - bleed_, trim.width + 2 * bleed_, trim.height + 2 * bleed_};
}

// Seen from behind, the gaps run the other way: 2, 8 on the front is 8, 2 on the back.
const std::vector<double>& FitBoxMatrix::horizontalInterspaceOf(FitBoxMatrixPart side) const {
  return side == FitBoxMatrixPart::back ? reversedHorizontalInterspace_ : horizontalInterspace_;
}

MmRect FitBoxMatrix::fitBoxBounds(FitBoxMatrixPart side, std::int64_t row,
                                  std::int64_t column) const {
  const MmRect trim = getTrimBounds(side);
  // Adds the gaps before this column: column 1 with a width of 210 and a gap of 4 starts 214 from
  // the trim.
  const double x = trim.x + static_cast<double>(column) * orientedFitBox_.width +
                   ArrayMixin::sum(horizontalInterspaceOf(side), 0, column);
  const double y = trim.y + static_cast<double>(row) * orientedFitBox_.height +
                   ArrayMixin::sum(verticalInterspace_, 0, row);
  return {x, y, orientedFitBox_.width, orientedFitBox_.height};
}

FitBoxMatrix::Grid FitBoxMatrix::setPart(FitBoxMatrixPart side) {
  Grid grid;
  if (rows_ > 0 && columns_ > 0) {
    grid.assign(static_cast<std::size_t>(rows_),
                std::vector<FitBox>(static_cast<std::size_t>(columns_), FitBox::placeholder()));
  }
  // The matrix keeps a copy, so changes to the returned grid count only after updatePart.
  parts_[indexOf(side)] = grid;
  return grid;
}

void FitBoxMatrix::updatePart(FitBoxMatrixPart side, Grid grid) {
  parts_[indexOf(side)] = std::move(grid);
}

void FitBoxMatrix::updateSlugs(FitBoxMatrixPart side, std::vector<FitBox> slugs) {
  slugs_[indexOf(side)] = std::move(slugs);
}

std::vector<Line2D>& FitBoxMatrix::setCropMarks(FitBoxMatrixPart side) {
  // Discards earlier marks; the returned reference is valid until this side is set again.
  return cropMarks_[indexOf(side)].emplace();
}

std::unique_ptr<FitBoxMatrix> SingleSidedFitBoxMatrix::createWith(
    const ImpositionParameters& parameters) {
  std::unique_ptr<SingleSidedFitBoxMatrix> matrix(new SingleSidedFitBoxMatrix(parameters));
  populate(*matrix);
  return matrix;
}

int SingleSidedFitBoxMatrix::pageNumberOf(FitBoxMatrixPart, int fitOrder) const {
  return fitOrder;
}

std::unique_ptr<FitBoxMatrix> DoubleSidedFitBoxMatrix::createWith(
    const ImpositionParameters& parameters) {
  std::unique_ptr<DoubleSidedFitBoxMatrix> matrix(new DoubleSidedFitBoxMatrix(parameters));
  populate(*matrix);
  return matrix;
}

int DoubleSidedFitBoxMatrix::pageNumberOf(FitBoxMatrixPart side, int fitOrder) const {
  // Both sides of a leaf share a fit order: 3 gives page 5 in front and 6 behind.
  return side == FitBoxMatrixPart::front ? 2 * fitOrder - 1 : 2 * fitOrder;
}
