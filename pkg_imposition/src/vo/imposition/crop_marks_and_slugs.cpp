/*
 * Adds the slug boxes and crop marks around one side of an imposed sheet. Slugs are strips in the
 * band that the marks occupy, sized from the bounds of the whole matrix. Crop marks are worked out
 * box by box, for boxes on an outer row or column. They need the side's grid to be filled first. Y
 * grows upwards, so row 0 is the bottom row.
 */
#include <algorithm>

#include "fit_box_matrix_populator.h"
#include "pkg_imposition/fit_order_comparator.h"

namespace {

// The orientation of the text in a slug: its foot towards the sheet's edge.
Orientate slugOrientation(Anchor location) {
  // Bottom falls to the default; center would too, but slugRect drops it first.
  switch (location) {
    case Anchor::left:
      return Orientate::east;
    case Anchor::top:
      return Orientate::south;
    case Anchor::right:
      return Orientate::west;
    default:
      return Orientate::north;
  }
}

// The edge, then every offset (extra), then the far edge.
std::vector<std::pair<double, bool>> markPositions(double start, double length,
                                                   const std::vector<double>& offsets) {
  // Start 10, length 148 and offsets 10 and 20 give 10, 20, 30 and 158, the middle two flagged as
  // extra.
  std::vector<std::pair<double, bool>> positions{{start, false}};
  for (double offset : offsets) positions.emplace_back(start + offset, true);
  positions.emplace_back(start + length, false);
  return positions;
}

}  // namespace

void FitBoxMatrixPopulator::populateSlugs(FitBoxMatrixPart side) {
  const ImpositionParameters& p = matrix_.parameters_;
  std::vector<FitBox> slugs;
  if (p.getUseSlugLines()) {
    for (Anchor location : p.getSlugLinesLocations()) {
      const std::optional<MmRect> rect = slugRect(side, location);
      if (!rect) continue;
      // Counts the slugs kept so far, so a skipped location leaves no hole: left, center, right
      // yields boxes 0 and 1.
      const int n = static_cast<int>(slugs.size());
      FitBoxBuilder builder;
      builder.x = rect->x;
      builder.y = rect->y;
      builder.width = rect->width;
      builder.height = rect->height;
      builder.boxNumber = n;
      builder.fitOrder = n + 1;
      builder.pageNumber = 1;
      builder.row = 0;
      builder.column = n;
      builder.rotation = 0;
      builder.orientation = slugOrientation(location);
      slugs.push_back(builder.build());
    }
  }
  matrix_.updateSlugs(side, std::move(slugs));
}

std::optional<MmRect> FitBoxMatrixPopulator::slugRect(FitBoxMatrixPart side,
                                                      Anchor location) const {
  if (location == Anchor::center) return std::nullopt;
  const MmRect trim = matrix_.getTrimBounds(side);
  const MmRect bleed = matrix_.getBleedBounds(side);
  const double length = matrix_.parameters_.getCropmarkLength();
  // Each strip keeps 1 mm clear of the bleed, reaches out to the crop-mark
  // length beyond it and is 1 mm shorter than the trim at either end.
  MmRect rect;
  switch (location) {
    case Anchor::top:
      rect = {trim.x + 1, bleed.top() + 1, trim.width - 2, length - 1};
      break;
    case Anchor::right:
      rect = {bleed.right() + 1, trim.y + 1, length - 1, trim.height - 2};
      break;
    case Anchor::bottom:
      rect = {trim.x + 1, bleed.y - length, trim.width - 2, length - 1};
      break;
    default:
      rect = {bleed.x - length, trim.y + 1, length - 1, trim.height - 2};
      break;
  }
  // A length of 1 or less leaves a zero side, which the builder then refuses. Without the clamp
  // two negative sides would multiply to a positive area and pass.
  rect.width = std::max(rect.width, 0.0);
  rect.height = std::max(rect.height, 0.0);
  return rect;
}

void FitBoxMatrixPopulator::populateCropMarks(FitBoxMatrixPart side) {
  // Set before the early return, so an empty matrix yields an empty list instead of an exception.
  std::vector<Line2D>& marks = matrix_.setCropMarks(side);
  if (matrix_.rows_ < 1 || matrix_.columns_ < 1) return;
  std::vector<FitBox> boxes;
  for (const std::vector<FitBox>& row : *matrix_.parts_[enumIndex(side)]) {
    boxes.insert(boxes.end(), row.begin(), row.end());
  }
  // The grid is stored by row from the bottom; sorting puts the marks in visiting order.
  std::stable_sort(boxes.begin(), boxes.end(), FitOrderComparator());
  for (const FitBox& box : boxes) appendCropMarks(box, marks);
}

void FitBoxMatrixPopulator::appendCropMarks(const FitBox& box, std::vector<Line2D>& marks) const {
  const ImpositionParameters& p = matrix_.parameters_;
  const double length = p.getCropmarkLength();
  const std::vector<double> verticalLines = p.getVerticalLines();
  const std::vector<double> horizontalLines = p.getHorizontalLines();
  const MmRect bleed = box.getBleedBounds();
  // Marks run outwards from the bleed's edge: a box at y 13 with 3 mm of bleed gets bottom marks
  // from y 10 to 5. A single row passes both row tests and gets marks below and above.
  if (box.row() == 0) {
    for (const auto& [x, extra] : markPositions(box.x(), box.width(), verticalLines)) {
      marks.push_back({x, bleed.y, x, bleed.y - length, extra});
    }
  }
  if (box.row() == matrix_.rows_ - 1) {
    for (const auto& [x, extra] : markPositions(box.x(), box.width(), verticalLines)) {
      marks.push_back({x, bleed.top(), x, bleed.top() + length, extra});
    }
  }
  if (box.column() == 0) {
    for (const auto& [y, extra] : markPositions(box.y(), box.height(), horizontalLines)) {
      marks.push_back({bleed.x, y, bleed.x - length, y, extra});
    }
  }
  if (box.column() == matrix_.columns_ - 1) {
    for (const auto& [y, extra] : markPositions(box.y(), box.height(), horizontalLines)) {
      marks.push_back({bleed.right(), y, bleed.right() + length, y, extra});
    }
  }
}
