/*
 * Checks page placement on the sheet: bounds, visiting order, page numbers, orientation, bleeds
 * and anchors, then the checks of the box builder. The tests start from a shared example, change
 * what they are about and impose it anew. Grids are turned into short strings to compare many
 * fields at once. The example is a double-sided sheet of 320 x 450 with 2 x 2 pages of 148 x 210,
 * gaps of 4, a bleed of 3 and marks of 5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imposition_test_settings.h"
#include "pkg_core/number_text.h"
#include "pkg_imposition/fit_order_comparator.h"
#include "pkg_imposition/imposition.h"
#include "pkg_imposition/imposition_generator.h"

namespace {

using imposition_test::failureOf;
using imposition_test::workedExample;
using Side = FitBoxMatrixPart;
using Lines = std::vector<std::string>;

constexpr Side front = Side::front;
constexpr Side back = Side::back;

Imposition impose(const ImpositionGeneratorBuilder& builder) {
  return Imposition(builder.build().parameters());
}

std::string number(double value) {
  return doubleToText(value);
}

// One line per box in fit order: "fit page r<row>c<column> (x, y) orientation".
Lines visits(const FitBoxMatrix::Grid& grid) {
  std::vector<FitBox> boxes;
  for (const auto& row : grid) boxes.insert(boxes.end(), row.begin(), row.end());
  std::sort(boxes.begin(), boxes.end(), FitOrderComparator());
  Lines lines;
  for (const FitBox& box : boxes) {
    lines.push_back(std::to_string(box.fitOrder()) + " p" + std::to_string(box.pageNumber()) +
                    " r" + std::to_string(box.row()) + "c" + std::to_string(box.column()) + " (" +
                    number(box.x()) + ", " + number(box.y()) + ") " +
                    std::string(enumName(box.orientation())));
  }
  return lines;
}

std::string rect(const MmRect& r) {
  return number(r.x) + " " + number(r.y) + " " + number(r.width) + " " + number(r.height);
}

// Keeps the stored order: top, right, bottom, left.
std::string bleeds(const FitBox& box) {
  std::string text;
  for (double value : box.bleedValues()) text += (text.empty() ? "" : " ") + number(value);
  return text;
}

// A one-sided sheet of 210 x 297 with two landscape A5 pages.
ImpositionGeneratorBuilder twoA5OnA4() {
  ImpositionGeneratorBuilder b = workedExample();
  b.impositionType = ImpositionType::single_sided;
  b.sheetWidth = 210;
  b.sheetHeight = 297;
  b.pageWidth = 210;
  b.pageHeight = 148;
  b.pagePosition = Position::landscape;
  b.rows = 2;
  b.columns = 1;
  b.bleed = 0;
  b.horizontalInterspace = std::vector<double>{0};
  b.verticalInterspace = std::vector<double>{0};
  b.cropmarksAdd = false;
  return b;
}

TEST(FitBoxMatrixTest, HandWorkedDoubleSidedSheet) {
  const Imposition imposition = impose(workedExample());
  const FitBoxMatrix& matrix = imposition.matrix();
  // Two pages and a gap make 300 x 424; centred on 320 x 450 this leaves 10 at the sides and 13
  // above and below.
  EXPECT_EQ(rect(matrix.getTrimBounds(front)), "10.0 13.0 300.0 424.0");
  // The trim grown by 3 on each edge.
  EXPECT_EQ(rect(matrix.getBleedBounds(front)), "7.0 10.0 306.0 430.0");
  // The last two numbers are the right and top edges, not a size: 310 and 437 mm.
  EXPECT_EQ(matrix.getTrimBounds(front).toPoints().toPdflib(),
            "28.346457 36.850394 878.740157 1238.740157");
  // Row 1 comes first, because the flow starts at the top and y grows upwards. The front takes the
  // odd pages.
  EXPECT_EQ(visits(matrix.getPart(front)),
            (Lines{"1 p1 r1c0 (10.0, 227.0) north", "2 p3 r1c1 (162.0, 227.0) north",
                   "3 p5 r0c0 (10.0, 13.0) north", "4 p7 r0c1 (162.0, 13.0) north"}));
  // The back walks from the right, so page 2 lies at the right in row 1, behind page 1 once the
  // sheet is turned over.
  EXPECT_EQ(visits(matrix.getPart(back)),
            (Lines{"1 p2 r1c1 (162.0, 227.0) north", "2 p4 r1c0 (10.0, 227.0) north",
                   "3 p6 r0c1 (162.0, 13.0) north", "4 p8 r0c0 (10.0, 13.0) north"}));
  // The grid is indexed by row, then column, so this is the lower-left box, third in the walk and
  // therefore page 5.
  const FitBox lowerLeft = matrix.getPart(front)[0][0];
  EXPECT_EQ(lowerLeft.toString(),
            "FitBox(x: 10.0, y: 13.0, width: 148.0, height: 210.0, orientation: "
            "Orientate.north, rotation: 0.0, pageNumber: 5, boxNumber: 0, fitOrder: 3, row: 0, "
            "column: 0, bleedValues: [2.0, 2.0, 3.0, 3.0])");
  // Inner edges give half of the gap of 4, outer edges the full 3: 148 + 3 + 2 = 153 and 210 + 2 +
  // 3 = 215.
  EXPECT_EQ(rect(lowerLeft.getBleedBounds()), "7.0 10.0 153.0 215.0");
  // The upper-right box has its outer edges at the top and right, so the 3s change places with the
  // 2s.
  EXPECT_EQ(bleeds(matrix.getPart(front)[1][1]), "3.0 3.0 2.0 2.0");
  // Bleed plus crop marks, 3 + 5, on all four edges.
  EXPECT_EQ(matrix.outerExcess(), (std::array<double, 4>{8, 8, 8, 8}));
}

TEST(FitBoxMatrixTest, OneSidedWorkedExample) {
  const Imposition imposition = impose(twoA5OnA4());
  const FitBoxMatrix& matrix = imposition.matrix();
  EXPECT_EQ(rect(matrix.orientedFitBox()), "0.0 0.0 210.0 148.0");
  // Two pages of 148 take 296 of the 297, and centring splits the last millimetre into halves.
  EXPECT_EQ(rect(matrix.getTrimBounds(front)), "0.0 0.5 210.0 296.0");
  EXPECT_EQ(visits(matrix.getPart(front)),
            (Lines{"1 p1 r1c0 (0.0, 148.5) north", "2 p2 r0c0 (0.0, 0.5) north"}));
  // Box numbers follow the grid, not the walk: the upper page is visited first but is box 1.
  EXPECT_EQ(matrix.getPart(front)[1][0].boxNumber(), 1);
  EXPECT_EQ(bleeds(matrix.getPart(front)[0][0]), "0.0 0.0 0.0 0.0");
  EXPECT_EQ(matrix.sides(), std::vector<Side>{front});
  // Only the front was populated, so the back's slot is still empty.
  EXPECT_EQ(failureOf([&] { matrix.getPart(back); }),
            "exception: A single-sided imposition has no back");
}

// The start picks the first corner, the direction which index changes faster, and the back swaps
// left and right. The vertical cases finish a column before they go on to the next one.
TEST(FitBoxMatrixTest, VisitingOrderFollowsStartDirectionAndSide) {
  struct Case {
    FlowStart start;
    FlowDirection direction;
    Lines front, back;
  };
  const Case cases[] = {
      {FlowStart::top_left,
       FlowDirection::horizontal,
       {"r1c0", "r1c1", "r0c0", "r0c1"},
       {"r1c1", "r1c0", "r0c1", "r0c0"}},
      {FlowStart::top_right,
       FlowDirection::horizontal,
       {"r1c1", "r1c0", "r0c1", "r0c0"},
       {"r1c0", "r1c1", "r0c0", "r0c1"}},
      {FlowStart::bottom_left,
       FlowDirection::horizontal,
       {"r0c0", "r0c1", "r1c0", "r1c1"},
       {"r0c1", "r0c0", "r1c1", "r1c0"}},
      {FlowStart::bottom_right,
       FlowDirection::vertical,
       {"r0c1", "r1c1", "r0c0", "r1c0"},
       {"r0c0", "r1c0", "r0c1", "r1c1"}},
      {FlowStart::top_left,
       FlowDirection::vertical,
       {"r1c0", "r0c0", "r1c1", "r0c1"},
       {"r1c1", "r0c1", "r1c0", "r0c0"}},
  };
  // Cuts the four characters of "r1c0" out of a line, which works while row and column have one
  // digit.
  auto cells = [](const Lines& lines) {
    Lines result;
    for (const std::string& line : lines) result.push_back(line.substr(line.find(" r") + 1, 4));
    return result;
  };
  for (const Case& c : cases) {
    ImpositionGeneratorBuilder b = workedExample();
    b.flowStart = c.start;
    b.flowDirection = c.direction;
    const Imposition imposition = impose(b);
    const std::string label(enumName(c.start));
    EXPECT_EQ(cells(visits(imposition.matrix().getPart(front))), c.front) << label;
    EXPECT_EQ(cells(visits(imposition.matrix().getPart(back))), c.back) << label;
  }
  // Single-sided pages count 1, 2, 3 in fit order.
  ImpositionGeneratorBuilder b = workedExample();
  b.impositionType = ImpositionType::single_sided;
  b.flowStart = FlowStart::top_right;
  // The numbers have no gaps for a back side, unlike the odd pages of a double-sided front.
  EXPECT_EQ(visits(impose(b).matrix().getPart(front)),
            (Lines{"1 p1 r1c1 (162.0, 227.0) north", "2 p2 r1c0 (10.0, 227.0) north",
                   "3 p3 r0c1 (162.0, 13.0) north", "4 p4 r0c0 (10.0, 13.0) north"}));
}

TEST(FitBoxMatrixTest, OrientationAndFacing) {
  // Orientation per cell, listed [row][column] from row 0, for front | back.
  auto orientations = [](const Imposition& imposition, Side side) {
    // The first letter suffices, since the four orientations start with different ones.
    std::string text;
    for (const auto& row : imposition.matrix().getPart(side)) {
      for (const FitBox& box : row) text += std::string(1, enumName(box.orientation())[0]);
      text += "/";
    }
    return text;
  };
  struct Case {
    Orientate orientation;
    Facing facing;
    FlowStart start;
    std::string front, back;
  };
  // Where pages alternate, the row or column visited first keeps the set orientation. North head
  // to head from the top keeps row 1, hence "ss/nn/"; from the bottom it keeps row 0. East and
  // west alternate by column instead, and side by side swaps the axes. On the back, east and west
  // are exchanged before this rule applies.
  const Case cases[] = {
      {Orientate::east, Facing::head_to_foot, FlowStart::top_left, "ee/ee/", "ww/ww/"},
      {Orientate::north, Facing::head_to_head, FlowStart::top_left, "ss/nn/", "ss/nn/"},
      {Orientate::north, Facing::head_to_head, FlowStart::bottom_left, "nn/ss/", "nn/ss/"},
      // Behind an east page on the front lies a west page on the back.
      {Orientate::east, Facing::head_to_head, FlowStart::top_left, "ew/ew/", "ew/ew/"},
      {Orientate::east, Facing::head_to_head, FlowStart::top_right, "we/we/", "we/we/"},
      {Orientate::north, Facing::side_by_side, FlowStart::top_left, "ns/ns/", "sn/sn/"},
      {Orientate::west, Facing::side_by_side, FlowStart::top_left, "ee/ww/", "ww/ee/"},
  };
  for (const Case& c : cases) {
    ImpositionGeneratorBuilder b = workedExample();
    b.fitboxOrientation = c.orientation;
    b.fitboxFacing = c.facing;
    b.flowStart = c.start;
    // Two turned pages and their gap need 2 * 210 + 4 = 424 across, more than the usual 320.
    b.sheetWidth = 500;  // room for turned pages
    const Imposition imposition = impose(b);
    const std::string label = enumText(c.orientation) + " " + enumText(c.facing);
    EXPECT_EQ(orientations(imposition, front), c.front) << label;
    EXPECT_EQ(orientations(imposition, back), c.back) << label;
  }
}

TEST(FitBoxMatrixTest, TurnedPagesRotationAndOffsets) {
  ImpositionGeneratorBuilder b = workedExample();
  b.fitboxOrientation = Orientate::east;
  b.sheetWidth = 450;
  b.sheetHeight = 320;
  b.sheetPosition = Position::landscape;
  b.fitboxRotation = 90;
  b.offsetX = 5;
  b.offsetY = 2;
  const Imposition imposition = impose(b);
  const FitBoxMatrix& matrix = imposition.matrix();
  // The east page lies on its side, so width and height are exchanged.
  EXPECT_EQ(rect(matrix.orientedFitBox()), "0.0 0.0 210.0 148.0");
  // 424 x 300 centred on 450 x 320, 5 mm right on the front, 5 mm left on the
  // back, 2 mm down on both.
  EXPECT_EQ(rect(matrix.getTrimBounds(front)), "18.0 8.0 424.0 300.0");
  EXPECT_EQ(rect(matrix.getTrimBounds(back)), "8.0 8.0 424.0 300.0");
  // One page width of 210 and one gap of 4 to the right of the trim.
  EXPECT_EQ(matrix.getPart(front)[0][1].x(), 18.0 + 214);
  // The rotation is passed on as set in front and with its sign changed behind. It does not alter
  // the box size, which depends on the orientation alone.
  EXPECT_EQ(matrix.getPart(front)[0][0].rotation(), 90);
  EXPECT_EQ(matrix.getPart(back)[0][0].rotation(), -90);
}

TEST(FitBoxMatrixTest, BleedOfInnerEdgesSharesTheGap) {
  struct Case {
    std::vector<double> gaps;
    std::string lowerLeft, lowerRight;
  };
  // The bleed is 3, so gaps from 6 upwards give the full value and smaller ones half of
  // themselves. Outer edges stay at 3 throughout. For the lower-left box the inner edges are top
  // and right, for the lower-right box top and left.
  const Case cases[] = {
      {{4}, "2.0 2.0 3.0 3.0", "2.0 3.0 3.0 2.0"},
      {{8}, "3.0 3.0 3.0 3.0", "3.0 3.0 3.0 3.0"},
      {{6}, "3.0 3.0 3.0 3.0", "3.0 3.0 3.0 3.0"},
      {{0}, "0.0 0.0 3.0 3.0", "0.0 3.0 3.0 0.0"},
      // No number in the setting: pages abut and inner edges cannot bleed.
      {{}, "0.0 0.0 3.0 3.0", "0.0 3.0 3.0 0.0"},
  };
  for (const Case& c : cases) {
    ImpositionGeneratorBuilder b = workedExample();
    b.horizontalInterspace = c.gaps;
    // The same list serves both directions, so that the two inner edges of a box get equal values.
    b.verticalInterspace = c.gaps;
    const Imposition imposition = impose(b);
    const FitBoxMatrix::Grid grid = imposition.matrix().getPart(front);
    EXPECT_EQ(bleeds(grid[0][0]), c.lowerLeft) << c.gaps.size();
    EXPECT_EQ(bleeds(grid[0][1]), c.lowerRight) << c.gaps.size();
  }
  // The back reads its column gaps from the right.
  ImpositionGeneratorBuilder b = workedExample();
  b.columns = 3;
  b.horizontalInterspace = std::vector<double>{2, 8};
  // Three pages and the gaps take 3 * 148 + 10 = 454, too much for the usual sheet.
  b.sheetWidth = 460;
  const Imposition imposition = impose(b);
  // The middle column has the gap of 8 at its right, enough for 3, and the gap of 2 at its left,
  // which allows 1. On the back both change places.
  EXPECT_EQ(bleeds(imposition.matrix().getPart(front)[0][1]), "2.0 3.0 3.0 1.0");
  EXPECT_EQ(bleeds(imposition.matrix().getPart(back)[0][1]), "2.0 1.0 3.0 3.0");
  // The position must use the same reversed gaps as the bleeds, or boxes and bleeds would no
  // longer match: 8, not 2, comes before this column.
  EXPECT_EQ(imposition.matrix().getPart(back)[0][1].x(),
            imposition.matrix().getTrimBounds(back).x + 148 + 8);
}

TEST(FitBoxMatrixTest, VerticalAnchorBottomLeavesRoomForBleedAndMarks) {
  struct Case {
    bool cropmarks;
    double offsetY;
    double y;
  };
  // The trim starts above bleed and marks, 3 + 5 = 8, or above the bleed alone, 3. An offset of 2
  // lowers it to 6, into the reserved space.
  const Case cases[] = {{true, 0, 8}, {false, 0, 3}, {true, 2, 6}};
  for (const Case& c : cases) {
    ImpositionGeneratorBuilder b = workedExample();
    b.verticalAnchor = Anchor::bottom;
    b.horizontalAnchor = Anchor::top;  // used horizontally it centres
    b.cropmarksAdd = c.cropmarks;
    b.offsetY = c.offsetY;
    const Imposition imposition = impose(b);
    EXPECT_EQ(imposition.matrix().getTrimBounds(front).y, c.y);
    // Centred as usual: (320 - 300) / 2.
    EXPECT_EQ(imposition.matrix().getTrimBounds(front).x, 10);
  }
}

// Lists which settings stop an imposition and with what error, along with two odd ones that pass.
TEST(FitBoxMatrixTest, WhatCannotBeImposed) {
  struct Case {
    std::string label;
    std::function<void(ImpositionGeneratorBuilder&)> change;
    std::string failure;
  };
  const std::string notBuilt = "not implemented: NotImplementedException: message=null";
  // Anchors are checked when the trim bounds are worked out, so the error comes from building the
  // imposition. A left anchor used vertically is neither top nor bottom and centres. A page
  // without width fails at its first box, while a sheet without rows never builds a page box and
  // passes.
  const Case cases[] = {
      {"vertical top", [](auto& b) { b.verticalAnchor = Anchor::top; }, notBuilt},
      {"horizontal left", [](auto& b) { b.horizontalAnchor = Anchor::left; }, notBuilt},
      {"horizontal right", [](auto& b) { b.horizontalAnchor = Anchor::right; }, notBuilt},
      {"vertical left centres", [](auto& b) { b.verticalAnchor = Anchor::left; }, "<no failure>"},
      {"no page width", [](auto& b) { b.pageWidth = 0; }, "exception: Must supply a dimension"},
      {"no rows", [](auto& b) { b.rows = 0; }, "<no failure>"},
  };
  for (const Case& c : cases) {
    // A fresh builder for each case, so that no change carries over to the next.
    ImpositionGeneratorBuilder b = workedExample();
    c.change(b);
    EXPECT_EQ(failureOf([&] { impose(b); }), c.failure) << c.label;
  }
  ImpositionGeneratorBuilder b = workedExample();
  b.rows = 0;
  const Imposition empty = impose(b);
  // Both lists were set, only without entries; had they been left unset, the getters would throw.
  EXPECT_TRUE(empty.matrix().getPart(front).empty());
  EXPECT_TRUE(empty.matrix().getCropMarks(back).empty());
}

// A builder reports the first check that fails, so each case breaks one field of an otherwise
// complete builder.
TEST(FitBoxBuilderTest, ChecksInOrder) {
  struct Case {
    std::string label;
    std::function<void(FitBoxBuilder&)> change;
    std::string failure;
  };
  // Only the product of the sizes is tested: -1 by -1 gives 1 and passes, -1 by 20 does not. With
  // everything unset several checks would fail, and the dimension is named because it comes first.
  const Case cases[] = {
      {"no height", [](auto& b) { b.height = 0; }, "Must supply a dimension"},
      {"negative size", [](auto& b) { b.width = b.height = -1; }, "<no failure>"},
      {"one negative", [](auto& b) { b.width = -1; }, "Must supply a dimension"},
      {"page", [](auto& b) { b.pageNumber.reset(); }, "Must supply a page number"},
      {"box", [](auto& b) { b.boxNumber.reset(); }, "Must supply a box number"},
      {"fit", [](auto& b) { b.fitOrder.reset(); }, "Must supply a fit order"},
      {"row", [](auto& b) { b.row.reset(); }, "Must supply a row"},
      {"column", [](auto& b) { b.column.reset(); }, "Must supply a column"},
      {"bleeds",
       [](auto& b) {
         b.bleedValues = {3, 3, 3};
       },
       "Bleedvalues must contain 4 values"},
      {"all unset", [](auto& b) { b = FitBoxBuilder(); }, "Must supply a dimension"},
  };
  for (const Case& c : cases) {
    FitBoxBuilder builder;
    builder.width = 10;
    builder.height = 20;
    // Any value will do, since validate asks only whether these are set, not what they hold.
    builder.pageNumber = builder.boxNumber = builder.fitOrder = builder.row = builder.column = 1;
    c.change(builder);
    std::string failure = "<no failure>";
    try {
      builder.build();
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, c.failure) << c.label;
  }
  // Made without the builder, so it may have no size and keep -1 for its numbers, which marks a
  // cell that no walk has reached.
  EXPECT_EQ(FitBox::placeholder().toString(),
            "FitBox(x: 0.0, y: 0.0, width: 0.0, height: 0.0, orientation: Orientate.north, "
            "rotation: 0.0, pageNumber: -1, boxNumber: -1, fitOrder: -1, row: -1, column: -1, "
            "bleedValues: [0.0, 0.0, 0.0, 0.0])");
}

}  // namespace
