/*
 * Checks the box types with fixed numbers: parsing, derived sides, equality, hashes, text and
 * emptiness.
 */
#include "pkg_pdflib/box_types.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(BoxTypesTest, MediaBoxFromTheEngineText) {
  for (const char* text : {"0 0 595.28 841.89", "{0 0 595.28 841.89}", "0 0 595.28 841.89 extra"}) {
    SCOPED_TRACE(text);
    const MediaBox box = MediaBox::fromString(text);
    EXPECT_EQ(box.position(), BoxPosition(0, 0));
    EXPECT_EQ(box.size(), BoxSize(595.28, 841.89));
  }
  EXPECT_EQ(MediaBox::fromString("10 20 110 220").toString(),
            "MediaBox(position: BoxPosition(x: 10.0, y: 20.0), size: BoxSize(width: 100.0, "
            "height: 200.0))");
  // In turn: an empty part between two spaces, only three numbers, an empty first part, and a part
  // that is no number.
  for (const char* bad : {"0  0 595 842", "0 0 595", "", "0 0 a 842"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(MediaBox::fromString(bad), std::invalid_argument);
  }
}

TEST(BoxTypesTest, PlacementSidesRectAndNegativeSizes) {
  const BoxPlacement placement = BoxPlacement::fromObjects(BoxPosition(10, 20), BoxSize(30, 40));
  EXPECT_EQ(placement.left(), 10);
  EXPECT_EQ(placement.bottom(), 20);
  EXPECT_EQ(placement.right(), 40);
  // The far sides are sums: right is 10 + 30, top is 20 + 40.
  EXPECT_EQ(placement.top(), 60);
  EXPECT_EQ(placement.toPdfRect(), PdfRect(10, 20, 40, 60));
  // urx below llx: a negative width, kept as computed.
  const MediaBox turned = MediaBox::fromString("100 0 50 10");
  // The width is 50 - 100. Added back to the left side it gives 50 again, so the rectangle below
  // keeps the corners as they were written.
  EXPECT_EQ(turned.size().width, -50);
  EXPECT_EQ(turned.toPdfRect(), PdfRect(100, 0, 50, 10));
}

TEST(BoxTypesTest, EqualityNeedsTheSameKindAndValues) {
  EXPECT_EQ(MediaBox(0, 0, 595, 842), MediaBox(0, 0, 595, 842));
  EXPECT_FALSE(MediaBox(0, 0, 595, 842) == TrimBox(0, 0, 595, 842));
  // A plain placement differs from a media box too: the exact types are compared, not just a
  // common base.
  EXPECT_FALSE(BoxPlacement(0, 0, 595, 842) == MediaBox(0, 0, 595, 842));
  EXPECT_FALSE(MediaBox(0, 0, 595, 842) == MediaBox(0, 0, 595, 841));
  EXPECT_EQ(TrimBox(1, 2, 3, 4).hash(), TrimBox(1, 2, 3, 4).hash());
  // The class name goes into the hash first, so equal numbers alone do not make equal hashes.
  EXPECT_NE(TrimBox(1, 2, 3, 4).hash(), MediaBox(1, 2, 3, 4).hash());
  EXPECT_EQ(TrimBox(1, 2, 3, 4).toString(),
            "TrimBox(position: BoxPosition(x: 1.0, y: 2.0), size: BoxSize(width: 3.0, height: "
            "4.0))");
}

TEST(BoxTypesTest, EmptySize) {
  EXPECT_TRUE(BoxSize(0, 0).isEmpty());
  // One zero side is not enough, and NaN does not equal 0.
  EXPECT_FALSE(BoxSize(0, 5).isEmpty());
  EXPECT_FALSE(BoxSize(NAN, 0).isEmpty());
}
