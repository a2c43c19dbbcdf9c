/*
 * Fills a matrix side by side, from the settings it already holds. The page size is turned first,
 * because the bounds of all later boxes depend on it. A walk over the grid then gives each cell
 * its fit order, and from that its page number, position, orientation and bleeds. Slugs and crop
 * marks follow. Rows count from the bottom and columns from the left on either side.
 */
#include "fit_box_matrix_populator.h"

#include <algorithm>

namespace {

// A count of zero or less gives an empty list, so an empty matrix is never visited.
std::vector<std::int64_t> ascending(std::int64_t count) {
  std::vector<std::int64_t> indexes;
  for (std::int64_t i = 0; i < count; ++i) indexes.push_back(i);
  return indexes;
}

std::vector<std::int64_t> descending(std::int64_t count) {
  std::vector<std::int64_t> indexes = ascending(count);
  std::reverse(indexes.begin(), indexes.end());
  return indexes;
}

// Two places further in north, east, south, west.
Orientate opposite(Orientate orientation) {
  return static_cast<Orientate>((enumIndex(orientation) + 2) % 4);
}

bool isNorthOrSouth(Orientate orientation) {
  return orientation == Orientate::north || orientation == Orientate::south;
}

bool startsAtTop(FlowStart start) {
  return start == FlowStart::top_left || start == FlowStart::top_right;
}

bool startsAtRight(FlowStart start) {
  return start == FlowStart::top_right || start == FlowStart::bottom_right;
}

// The gap at `index`, or none when the settings list fewer gaps (an
// interspace setting without numbers): pages then abut and cannot bleed there.
double gapAt(const std::vector<double>& gaps, std::int64_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < gaps.size()
             ? gaps[static_cast<std::size_t>(index)]
             : 0.0;
}

}  // namespace

void FitBoxMatrixPopulator::populate() {
  const MmRect page = matrix_.parameters_.getPage();
  const Orientate orientation = matrix_.parameters_.getFitBoxOrientation();
  const bool turned = !isNorthOrSouth(orientation);
  // East and west pages swap width and height: 148 x 210 becomes 210 x 148. Negative sizes become
  // 0 here, so that the builder refuses the box; two negative sizes would otherwise pass its area
  // check.
  matrix_.orientedFitBox_ = {0, 0, std::max(turned ? page.height : page.width, 0.0),
                             std::max(turned ? page.width : page.height, 0.0)};
  for (FitBoxMatrixPart side : matrix_.sides()) populatePart(side);
}

void FitBoxMatrixPopulator::populatePart(FitBoxMatrixPart side) {
  // Must come first: the crop marks are read from the boxes stored here.
  populateFlow(side);
  populateSlugs(side);
  populateCropMarks(side);
}

void FitBoxMatrixPopulator::populateFlow(FitBoxMatrixPart side) {
  const ImpositionParameters& p = matrix_.parameters_;
  FitBoxMatrix::Grid grid = matrix_.setPart(side);
  const FlowStart start = p.getPageflowStart();
  const std::vector<std::int64_t> rows =
      startsAtTop(start) ? descending(matrix_.rows_) : ascending(matrix_.rows_);
  // The back is seen from behind: a left start begins at the right there.
  const bool fromRight = startsAtRight(start) != (side == FitBoxMatrixPart::back);
  const std::vector<std::int64_t> columns =
      fromRight ? descending(matrix_.columns_) : ascending(matrix_.columns_);
  int fitOrder = 0;
  // Fit order starts at 1 and follows the walk, while the cell is addressed by its place. With a
  // top left start in a 2 x 2 grid, row 1 column 0 is visited first.
  auto visit = [&](std::int64_t row, std::int64_t column) {
    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
        fitBox(side, row, column, ++fitOrder);
  };
  // Horizontal flow finishes a row before the next one; otherwise a column is finished first.
  if (p.getPageflowDirection() == FlowDirection::horizontal) {
    for (std::int64_t row : rows) {
      for (std::int64_t column : columns) visit(row, column);
    }
  } else {
    for (std::int64_t column : columns) {
      for (std::int64_t row : rows) visit(row, column);
    }
  }
  matrix_.updatePart(side, std::move(grid));
}

FitBox FitBoxMatrixPopulator::fitBox(FitBoxMatrixPart side, std::int64_t row, std::int64_t column,
                                     int fitOrder) const {
  const MmRect bounds = matrix_.fitBoxBounds(side, row, column);
  const double rotation = matrix_.parameters_.getFitBoxRotation();
  FitBoxBuilder builder;
  builder.x = bounds.x;
  builder.y = bounds.y;
  builder.width = bounds.width;
  builder.height = bounds.height;
  builder.fitOrder = fitOrder;
  builder.pageNumber = matrix_.pageNumberOf(side, fitOrder);
  // Counts from 0 along the rows, whatever the flow: row 1, column 0 of two columns is box 2.
  builder.boxNumber = static_cast<int>(column + row * matrix_.columns_);
  builder.row = static_cast<int>(row);
  builder.column = static_cast<int>(column);
  // Seen from behind, a turn runs the other way, so the back gets the opposite sign.
  builder.rotation = side == FitBoxMatrixPart::back ? -rotation : rotation;
  builder.orientation = orientationOf(side, row, column);
  builder.bleedValues = bleedValues(side, row, column);
  return builder.build();
}

Orientate FitBoxMatrixPopulator::orientationOf(FitBoxMatrixPart side, std::int64_t row,
                                               std::int64_t column) const {
  const ImpositionParameters& p = matrix_.parameters_;
  Orientate orientation = p.getFitBoxOrientation();
  // Turning the sheet over sideways swaps east and west but leaves north and south.
  if (side == FitBoxMatrixPart::back && !isNorthOrSouth(orientation)) {
    orientation = opposite(orientation);
  }
  const Facing facing = p.getFitBoxFacing();
  if (facing == Facing::head_to_foot) return orientation;
  const FlowStart start = p.getPageflowStart();
  // Turning alternate rows: the row that keeps its orientation.
  auto rowRule = [&] {
    // The row visited first keeps its orientation. From the top of two rows that is row 1; with an
    // odd count the top row has an even index, as row 0 has, so 0 serves both starts.
    const std::int64_t keep = matrix_.rows_ % 2 == 0 && startsAtTop(start) ? 1 : 0;
    return row % 2 == keep ? orientation : opposite(orientation);
  };
  // Turning alternate columns; the back mirrors an even number of columns.
  auto columnRule = [&] {
    // The same rule for columns. On the back the walk starts at the other end, which changes the
    // parity only for an even count: a right start in two columns keeps column 1 in front and
    // column 0 behind.
    std::int64_t keep = matrix_.columns_ % 2 == 0 && startsAtRight(start) ? 1 : 0;
    if (side == FitBoxMatrixPart::back && matrix_.columns_ % 2 == 0) keep = 1 - keep;
    return column % 2 == keep ? orientation : opposite(orientation);
  };
  // Heads meet across rows when pages stand upright and across columns when they lie on their
  // side; the remaining facing uses the other axis.
  const bool followsRows =
      facing == Facing::head_to_head ? isNorthOrSouth(orientation) : !isNorthOrSouth(orientation);
  return followsRows ? rowRule() : columnRule();
}

std::vector<double> FitBoxMatrixPopulator::bleedValues(FitBoxMatrixPart side, std::int64_t row,
                                                       std::int64_t column) const {
  const double bleed = matrix_.bleed_;
  const std::vector<double>& horizontal = matrix_.horizontalInterspaceOf(side);
  const std::vector<double>& vertical = matrix_.verticalInterspace_;
  // An inner edge bleeds into half the gap at most.
  auto inner = [bleed](double gap) { return std::min(gap / 2, bleed); };
  // The gap above row r has index r, the one below it r - 1; columns count likewise to the right
  // and left. The result order is the one getBleedBounds reads.
  const double top = row == matrix_.rows_ - 1 ? bleed : inner(gapAt(vertical, row));
  const double right = column == matrix_.columns_ - 1 ? bleed : inner(gapAt(horizontal, column));
  const double bottom = row == 0 ? bleed : inner(gapAt(vertical, row - 1));
  const double left = column == 0 ? bleed : inner(gapAt(horizontal, column - 1));
  return {top, right, bottom, left};
}
