/*
 * Checks the RGB, HSL and CMYK value types: reading colour text, printing, equality, ordering and
 * hashing. Text goes through RGB::fromString and is compared with colours built from plain
 * numbers, including input that must throw or leave a log line. The equality tests pair operator==
 * with std::hash, since equal colours must hash alike to work in unordered containers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>

#include <pkg_core/kiv_errors.h>

#include "log_capture.h"
#include "pkg_colors/cmyk.h"
#include "pkg_colors/hsl.h"
#include "pkg_colors/rgb.h"

namespace {

struct FromStringCase {
  const char* text;
  int red, green, blue, alpha;
};

TEST(RgbFromString, ReadsEveryFormOfColourText) {
  // Function names do not select a colour model: the parts of "hsl(120,100%,50%)" are read as red,
  // green and blue, and 50% is 127.5, rounded to 128. The fourth part of rgba is ignored.
  // "aliceblue" is no table name, so its last six letters are read as hex: "ce" is 206, and "bl"
  // and "ue" give 0.
  const FromStringCase cases[] = {
      {"transparent", 0, 0, 0, 0},
      {"Transparent", 0, 0, 0, 0},
      {"TRANSPARENT", 0, 0, 0, 0},
      {"", 0, 0, 0, 255},
      {"rgb(255, 128, 0)", 255, 128, 0, 255},
      {"rgba(1,2,3,0.5)", 1, 2, 3, 255},
      {"hsl(120,100%,50%)", 120, 255, 128, 255},
      {"rgb(50%, 90%, 100%)", 128, 230, 255, 255},
      {"rgb(25%, 0%, 100 %)", 64, 0, 255, 255},
      {"rgb( 7 ,+8, 9 )", 7, 8, 9, 255},
      {"rgb(a,b,c)", 0, 0, 0, 255},
      {"rgb(x%,0,0)", 0, 0, 0, 255},
      {"AliceBlue", 240, 248, 255, 255},
      {"#AliceBlue", 240, 248, 255, 255},
      {"aliceblue", 206, 0, 0, 255},
      {"RAL 3020", 204, 6, 5, 255},
      {"P 1-1 U", 252, 250, 241, 255},
      {"#FF8000", 255, 128, 0, 255},
      {"ff8000", 255, 128, 0, 255},
      {"null", 0, 0, 0, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RGB color = RGB::fromString(c.text);
    EXPECT_EQ(color, RGB(c.red, c.green, c.blue, c.alpha)) << color.toString();
  }
}

TEST(RgbFromString, LowerCaseNameReadsAsHexWithoutLogLine) {
  ColorsLogCapture log;
  EXPECT_EQ(RGB::fromString("aliceblue").toString(), "RGB(206, 0, 0)");
  // Six characters remain after shortening, which is a valid length, so the unreadable pairs are
  // not reported.
  EXPECT_TRUE(log.lines.empty());
}

TEST(RgbFromString, ChannelsAreClampedOnReadingNotOnStoring) {
  const RGB color = RGB::fromString("300,0,-20");
  EXPECT_EQ(color.toString(), "RGB(255, 0, 0)");
  EXPECT_EQ(color, RGB(255, 0, 0));
  // Equality looks at clamped channels, so the hash must do the same, or 300 and 255 would be
  // equal colours with different hashes.
  EXPECT_EQ(std::hash<RGB>{}(color), std::hash<RGB>{}(RGB(255, 0, 0)));
  EXPECT_EQ(RGB(300, -5, 10).toValues(), "255, 0, 10");
  EXPECT_EQ(RGB(300, -5, 10).compareTo(RGB(255, 0, 10)), 0);
}

TEST(RgbFromString, FailsOnMissingPartsShortCodesAndNonFinitePercentages) {
  // A lone "#" fails although empty text gives black.
  for (const char* text : {"rgb(1,2)", "rgb()", "#", "#FFF", "FFF"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RGB::fromString(text), std::out_of_range);
  }
  // 1e400 is beyond the range of a double and counts as infinite. Non-finite percentages raise a
  // different error from missing parts.
  for (const char* text :
       {"rgb(NaN%,0,0)", "rgb(0,Infinity%,0)", "rgb(0,0,-Infinity%)", "rgb(1e400%,0,0)"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RGB::fromString(text), UnsupportedOperationError);
  }
}

TEST(RgbFromString, ThreeDigitCodeIsLoggedNotExpanded) {
  ColorsLogCapture log;
  EXPECT_THROW(RGB::fromString("#FFF"), std::out_of_range);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "colors Invalid hex color FFF");
}

TEST(Rgb, MonochromeTruncatesAndKeepsAlpha) {
  // The weighted sum is cut, not rounded, so greys can lose one step: 128 becomes 127 and 1
  // becomes 0, while white stays at 255.
  EXPECT_EQ(RGB(255, 255, 255).monochrome(), RGB(255, 255, 255));
  EXPECT_EQ(RGB(128, 128, 128, 10).monochrome(), RGB(127, 127, 127, 10));
  EXPECT_EQ(RGB(1, 1, 1).monochrome(), RGB(0, 0, 0));
  EXPECT_EQ(RGB(255, 0, 0).monochrome(), RGB(76, 76, 76));
}

TEST(Rgb, MostContrastingBlackOrWhiteSwitchesAbove160) {
  // The greys 160 and 161 pin the switch: the first still gets white, the next gets black. Alpha
  // plays no part in the choice, so fully transparent black still gets opaque white.
  const struct {
    RGB color;
    RGB expected;
  } cases[] = {
      {RGB(160, 160, 160), RGB(255, 255, 255)}, {RGB(161, 161, 161), RGB(0, 0, 0)},
      {RGB(255, 255, 0), RGB(0, 0, 0)},         {RGB(0, 0, 255), RGB(255, 255, 255)},
      {RGB(0, 0, 0, 0), RGB(255, 255, 255)},    {RGB(255, 255, 255, 0), RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color.toString());
    EXPECT_EQ(c.color.mostContrastingBlackOrWhite(), c.expected);
    EXPECT_EQ(c.color.mostContrastingBlackOrWhite().alpha(), 255);
  }
}

TEST(Rgb, OrderingByChannelsThenAlpha) {
  EXPECT_LT(RGB(10, 20, 30).compareTo(RGB(10, 20, 31)), 0);
  // The first channel that differs decides, so 11 against 10 outweighs the larger green and blue.
  EXPECT_GT(RGB(11, 0, 0).compareTo(RGB(10, 255, 255)), 0);
  EXPECT_LT(RGB(10, 20, 30, 1).compareTo(RGB(10, 20, 30, 2)), 0);
  EXPECT_NE(RGB(10, 20, 30, 1), RGB(10, 20, 30, 2));
}

TEST(Hsl, TextFormsAndSixPlaceEquality) {
  EXPECT_EQ(HSL(0, 1, 0.5).toString(), "HSL(0.0, 1.0, 0.5)");
  EXPECT_EQ(HSL(30.11764705882353, 1.0, 0.5).toValues(), "30.11764705882353, 1.0, 0.5");
  // Scaled by a million, 10.0000001 is 10000000.1 and rounds to the same whole number as 10.0. The
  // value 10.000001 further down gives 10000001 and stays different.
  EXPECT_EQ(HSL(10.0000001, 0.5, 0.5), HSL(10.0, 0.5, 0.5));
  EXPECT_EQ(std::hash<HSL>{}(HSL(10.0000001, 0.5, 0.5)), std::hash<HSL>{}(HSL(10.0, 0.5, 0.5)));
  EXPECT_NE(HSL(10.000001, 0.5, 0.5), HSL(10.0, 0.5, 0.5));
  EXPECT_NE(HSL(10, 0.5, 0.5, 1), HSL(10, 0.5, 0.5));
  EXPECT_LT(HSL(10, 0.5, 0.5).compareTo(HSL(10, 0.5, 0.6)), 0);
  EXPECT_GT(HSL(10, 0.5, 0.5, 9).compareTo(HSL(10, 0.5, 0.5, 8)), 0);
}

TEST(Cmyk, ComponentsPrintByTheirKind) {
  // Each component remembers whether it was given as an integer or a double: 1 prints as "1" and
  // 1.0 as "1.0", even within one colour. The raw form differs only in its separators and missing
  // brackets.
  const struct {
    CMYK color;
    const char *text, *pdflib, *raw;
  } cases[] = {
      {CMYK(0, 0, 0, 1), "CMYK(0, 0, 0, 1)", "cmyk(0, 0, 0, 1)", "cmyk 0 0 0 1"},
      {CMYK(0, 0, 0, 0.5), "CMYK(0, 0, 0, 0.5)", "cmyk(0, 0, 0, 0.5)", "cmyk 0 0 0 0.5"},
      {CMYK(1, 0.5, 0, 0), "CMYK(1, 0.5, 0, 0)", "cmyk(1, 0.5, 0, 0)", "cmyk 1 0.5 0 0"},
      {CMYK(1.0, 0, 0.0, 0), "CMYK(1.0, 0, 0.0, 0)", "cmyk(1.0, 0, 0.0, 0)", "cmyk 1.0 0 0.0 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.color.toString(), c.text);
    EXPECT_EQ(c.color.toPdflib(), c.pdflib);
    EXPECT_EQ(c.color.toPdflibRaw(), c.raw);
  }
}

TEST(Cmyk, EqualityComparesValuesNotKinds) {
  EXPECT_EQ(CMYK(0, 0, 0, 1), CMYK(0.0, 0.0, 0.0, 1.0));
  EXPECT_EQ(std::hash<CMYK>{}(CMYK(0, 0, 0, 1)), std::hash<CMYK>{}(CMYK(0.0, 0.0, 0.0, 1.0)));
  // The fifth argument takes part in equality, and leaving it out is not the same as passing 0.
  EXPECT_NE(CMYK(0, 0, 0, 1), CMYK(0, 0, 0, 1, 0));
  EXPECT_LT(CMYK(0, 0, 0, 0.5).compareTo(CMYK(0, 0, 0, 1)), 0);
  // The second component decides, 1 against 0.5, before the larger later ones are looked at. An
  // integer and a double are compared by value here.
  EXPECT_GT(CMYK(0, 1, 0, 0).compareTo(CMYK(0, 0.5, 1, 1)), 0);
  EXPECT_EQ(CMYK(1, 0.5, 0, 0).compareTo(CMYK(1.0, 0.5, 0, 0)), 0);
}

}  // namespace
