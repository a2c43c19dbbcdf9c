/*
 * Checks crop marks and slug boxes against positions worked out by hand. Each test changes a few
 * settings of the shared example, imposes it and compares the result as lines of text, so that a
 * failure shows readable coordinates. The example has two rows and two columns of 148 x 210 pages
 * with gaps of 4, a bleed of 3 and marks of 5, all in millimetres.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imposition_test_settings.h"
#include "pkg_core/number_text.h"
#include "pkg_imposition/imposition.h"

namespace {

using imposition_test::failureOf;
using imposition_test::workedExample;
using Lines = std::vector<std::string>;

constexpr FitBoxMatrixPart front = FitBoxMatrixPart::front;
constexpr FitBoxMatrixPart back = FitBoxMatrixPart::back;

// Goes through the generator's builder, so that the settings take the same path as in use.
Imposition impose(const ImpositionGeneratorBuilder& builder) {
  return Imposition(builder.build().parameters());
}

std::string number(double value) {
  // Whole millimetres read best without the decimal point.
  return value == static_cast<double>(static_cast<long long>(value))
             ? intToText(static_cast<long long>(value))
             : doubleToText(value);
}

// "(x1,y1)>(x2,y2)", with a trailing "+" for an extra mark.
Lines marks(const std::vector<Line2D>& lines) {
  Lines result;
  for (const Line2D& l : lines) {
    result.push_back("(" + number(l.x1) + "," + number(l.y1) + ")>(" + number(l.x2) + "," +
                     number(l.y2) + ")" + (l.isExtra ? "+" : ""));
  }
  return result;
}

// "fit page column orientation x y width height bleeds".
Lines slugs(const std::vector<FitBox>& boxes) {
  Lines result;
  for (const FitBox& box : boxes) {
    std::string line = std::to_string(box.fitOrder()) + " box" + std::to_string(box.boxNumber()) +
                       " p" + std::to_string(box.pageNumber()) + " r" + std::to_string(box.row()) +
                       "c" + std::to_string(box.column()) + " " +
                       std::string(enumName(box.orientation())) + " " + number(box.x()) + " " +
                       number(box.y()) + " " + number(box.width()) + " " + number(box.height());
    for (double bleed : box.bleedValues()) line += " " + number(bleed);
    result.push_back(line);
  }
  return result;
}

TEST(CropMarksTest, HandWorkedSheetHasSixteenMarksASideInFitOrder) {
  const Imposition imposition = impose(workedExample());
  const Lines expectedFront = {
      // fit 1, row 1 column 0: top edge, left edge
      "(10,440)>(10,445)", "(158,440)>(158,445)", "(7,227)>(2,227)", "(7,437)>(2,437)",
      // fit 2, row 1 column 1: top edge, right edge
      "(162,440)>(162,445)", "(310,440)>(310,445)", "(313,227)>(318,227)", "(313,437)>(318,437)",
      // fit 3, row 0 column 0: bottom edge, left edge
      "(10,10)>(10,5)", "(158,10)>(158,5)", "(7,13)>(2,13)", "(7,223)>(2,223)",
      // fit 4, row 0 column 1: bottom edge, right edge
      "(162,10)>(162,5)", "(310,10)>(310,5)", "(313,13)>(318,13)", "(313,223)>(318,223)"};
  // The order of the lines counts as well: boxes by fit order, and within a box the bottom, top,
  // left and right edges. Four corner boxes with two outer edges each and two marks an edge make
  // sixteen.
  EXPECT_EQ(marks(imposition.matrix().getCropMarks(front)), expectedFront);
  // The back visits the right column first.
  const Lines backMarks = marks(imposition.matrix().getCropMarks(back));
  // An assertion, because the slice below would run past the end of a shorter list.
  ASSERT_EQ(backMarks.size(), 16u);
  // Fit 1 on the back is row 1, column 1, so its side marks point right, from 313 to 318.
  EXPECT_EQ(Lines(backMarks.begin(), backMarks.begin() + 4),
            (Lines{"(162,440)>(162,445)", "(310,440)>(310,445)", "(313,227)>(318,227)",
                   "(313,437)>(318,437)"}));
}

// The setting changes the space reserved around the trim, not the list of marks.
TEST(CropMarksTest, MarksAreMadeWhetherOrNotCropMarksAreAdded) {
  ImpositionGeneratorBuilder b = workedExample();
  b.cropmarksAdd = false;
  const Imposition without = impose(b);
  const Imposition with = impose(workedExample());
  EXPECT_EQ(without.matrix().getCropMarks(front), with.matrix().getCropMarks(front));
  // Only the bleed remains; with crop marks it would be 3 + 5 = 8.
  EXPECT_EQ(without.matrix().outerExcess()[0], 3);
}

TEST(CropMarksTest, AdditionalLinesAreExtraMarksBetweenTheEdges) {
  ImpositionGeneratorBuilder b = workedExample();
  b.verticalLines = std::vector<double>{10, 20};
  b.horizontalLines = std::vector<double>{50};
  const Imposition imposition = impose(b);
  const Lines all = marks(imposition.matrix().getCropMarks(front));
  // Each box has one horizontal edge with two ends and two extra lines, and one vertical edge with
  // two ends and one extra: 4 + 3 marks.
  EXPECT_EQ(all.size(), 4u * (4 + 3));
  // Fit 3 is the lower-left box at (10, 13).
  EXPECT_EQ(Lines(all.begin() + 14, all.begin() + 21),
            (Lines{"(10,10)>(10,5)", "(20,10)>(20,5)+", "(30,10)>(30,5)+", "(158,10)>(158,5)",
                   "(7,13)>(2,13)", "(7,63)>(2,63)+", "(7,223)>(2,223)"}));
}

// Row 0 is also the last row here, and column 0 the last column, so no edge is left out.
TEST(CropMarksTest, ASingleBoxGetsAllFourEdges) {
  ImpositionGeneratorBuilder b = workedExample();
  b.rows = 1;
  b.columns = 1;
  b.impositionType = ImpositionType::single_sided;
  const Imposition imposition = impose(b);
  // 148 x 210 centred on 320 x 450: (86, 120).
  EXPECT_EQ(marks(imposition.matrix().getCropMarks(front)),
            (Lines{"(86,117)>(86,112)", "(234,117)>(234,112)", "(86,333)>(86,338)",
                   "(234,333)>(234,338)", "(83,120)>(78,120)", "(83,330)>(78,330)",
                   "(237,120)>(242,120)", "(237,330)>(242,330)"}));
}

TEST(SlugLinesTest, SlugBoxesLieOutsideTheBleed) {
  struct Case {
    bool add;
    std::vector<Anchor> locations;
    Lines slugs;
  };
  // Trim (10, 13, 300, 424), bleed (7, 10, 306, 430), crop marks 5 mm.
  const Case cases[] = {
      {false, {Anchor::top, Anchor::bottom}, {}},
      {true, {}, {}},
      {true,
       {Anchor::top, Anchor::bottom},
       {"1 box0 p1 r0c0 south 11 441 298 4 3 3 3 3", "2 box1 p1 r0c1 north 11 5 298 4 3 3 3 3"}},
      {true,
       {Anchor::left, Anchor::center, Anchor::right},
       {"1 box0 p1 r0c0 east 2 14 4 422 3 3 3 3", "2 box1 p1 r0c1 west 314 14 4 422 3 3 3 3"}},
  };
  for (const Case& c : cases) {
    ImpositionGeneratorBuilder b = workedExample();
    b.sluglinesAdd = c.add;
    b.sluglinesLocation = c.locations;
    const Imposition imposition = impose(b);
    EXPECT_EQ(slugs(imposition.matrix().getSlugLines(front)), c.slugs) << c.locations.size();
    // With no horizontal offset the trim is the same on both sides, so the slugs are too.
    EXPECT_EQ(slugs(imposition.matrix().getSlugLines(back)), c.slugs) << c.locations.size();
  }
}

// The strip is the mark length less 1 mm thick. At 1 nothing is left and the builder throws for
// the whole sheet; at 1.5 a strip of half a millimetre is enough.
TEST(SlugLinesTest, ACropMarkLengthOfOneLeavesNoRoomForASlug) {
  ImpositionGeneratorBuilder b = workedExample();
  b.sluglinesAdd = true;
  b.sluglinesLocation = std::vector<Anchor>{Anchor::bottom};
  b.cropmarksLength = 1;
  EXPECT_EQ(failureOf([&] { impose(b); }), "exception: Must supply a dimension");
  b.cropmarksLength = 1.5;
  EXPECT_EQ(failureOf([&] { impose(b); }), "<no failure>");
}

}  // namespace
