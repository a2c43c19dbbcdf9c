/*
 * Checks the conversions between RGB, HSL and hex text, and the lightness changes built on them.
 * Most tests walk a table of inputs and expected results, while the round-trip test runs a large
 * grid of colours to HSL and back. The hex tests also capture the log, because odd input is
 * reported there whether the call returns a colour or throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "log_capture.h"
#include "pkg_colors/color_conversions.h"

namespace {

TEST(Rgb2Hsl, GivesExactComponents) {
  // The components are compared as text, so a change in the last digit of a double fails:
  // 0.49999999999999994 is not accepted as 0.5.
  const struct {
    RGB color;
    const char* values;
  } cases[] = {
      {RGB(255, 0, 0), "0.0, 1.0, 0.5"},
      {RGB(0, 255, 0), "120.0, 1.0, 0.5"},
      {RGB(0, 0, 255), "240.0, 1.0, 0.5"},
      {RGB(255, 128, 0), "30.11764705882353, 1.0, 0.5"},
      {RGB(51, 102, 153), "210.0, 0.49999999999999994, 0.4"},
      {RGB(128, 128, 128), "0.0, 0.0, 0.5019607843137255"},
      {RGB(255, 0, 128), "329.88235294117646, 1.0, 0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color.toString());
    EXPECT_EQ(RGB2HSL(c.color).toValues(), c.values);
  }
}

TEST(Rgb2Hsl, ReadsClampedChannelsAndGivesOpaqueResult) {
  EXPECT_EQ(RGB2HSL(RGB(300, -5, 10)).toValues(), RGB2HSL(RGB(255, 0, 10)).toValues());
  // Alpha does not pass through either conversion: an input alpha of 10 comes out as 255.
  EXPECT_EQ(RGB2HSL(RGB(1, 2, 3, 10)).alpha(), 255);
  EXPECT_EQ(HSL2RGB(HSL(1, 0.5, 0.5, 10)).alpha(), 255);
}

TEST(Hsl2Rgb, RoundTripsEveryChannelValue) {
  std::vector<int> levels;
  // Steps of three give 86 levels, and the two pushes below make 88, so the cube holds 88 * 88 *
  // 88 = 681472 colours rather than all 16.7 million.
  for (int v = 0; v <= 255; v += 3) levels.push_back(v);
  levels.push_back(254);
  levels.push_back(255);
  for (int r : levels) {
    for (int g : levels) {
      for (int b : levels) {
        const RGB color(r, g, b);
        const RGB back = HSL2RGB(RGB2HSL(color));
        // FAIL leaves the test at the first mismatch, so one broken formula does not print
        // thousands of lines.
        if (back != color) FAIL() << color.toString() << " came back as " << back.toString();
      }
    }
  }
  // Covers the values the grid skips: all 256 levels of a channel along three edges of the colour
  // cube and along the grey diagonal.
  for (int v = 0; v <= 255; ++v) {
    for (const RGB color : {RGB(v, 0, 0), RGB(0, v, 255), RGB(255, 255, v), RGB(v, v, v)}) {
      ASSERT_EQ(HSL2RGB(RGB2HSL(color)), color) << color.toString();
    }
  }
}

TEST(Hsl2Rgb, WrapsTheHue) {
  const RGB atZero = HSL2RGB(HSL(0, 1, 0.5));
  EXPECT_EQ(atZero, RGB(255, 0, 0));
  EXPECT_EQ(HSL2RGB(HSL(360, 1, 0.5)), atZero);
  EXPECT_EQ(HSL2RGB(HSL(720, 1, 0.5)), atZero);
  // -30 and -390 both come down to a hue of 330. Blue is then half of full strength, 127.5, which
  // rounds to 128.
  EXPECT_EQ(HSL2RGB(HSL(-30, 1, 0.5)), RGB(255, 0, 128));
  EXPECT_EQ(HSL2RGB(HSL(330, 1, 0.5)), RGB(255, 0, 128));
  EXPECT_EQ(HSL2RGB(HSL(-390, 1, 0.5)), RGB(255, 0, 128));
  // Saturation and lightness are clamped, not wrapped.
  EXPECT_EQ(HSL2RGB(HSL(0, 2, 0.5)), RGB(255, 0, 0));
  EXPECT_EQ(HSL2RGB(HSL(0, 1, 1.5)), RGB(255, 255, 255));
  EXPECT_EQ(HSL2RGB(HSL(0, -1, 0.5)), RGB(128, 128, 128));
}

TEST(DarkenLighten, MoveLightnessByAmountOver255) {
  // An amount of 20 moves lightness by 20 / 255. Red starts at 0.5 and darkens to about 0.4216,
  // where its channel is twice that, 215. Lightened to about 0.5784, its lowest channels rise to
  // 40. A negative amount reverses the direction, and even an amount of 0 resets alpha to 255.
  const struct {
    RGB (*operation)(const RGB&, std::int64_t);
    RGB color;
    std::int64_t amount;
    RGB expected;
  } cases[] = {
      {darken, RGB(255, 0, 0), 20, RGB(215, 0, 0)},
      {lighten, RGB(255, 0, 0), 20, RGB(255, 40, 40)},
      {darken, RGB(255, 255, 255), 20, RGB(235, 235, 235)},
      {lighten, RGB(0, 0, 0), 20, RGB(20, 20, 20)},
      {darken, RGB(12, 200, 99), 255, RGB(0, 0, 0)},
      {lighten, RGB(12, 200, 99), 255, RGB(255, 255, 255)},
      {darken, RGB(12, 200, 99, 7), 0, RGB(12, 200, 99)},
      {darken, RGB(0, 0, 0), -20, RGB(20, 20, 20)},
      {lighten, RGB(255, 255, 255), 1000, RGB(255, 255, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color.toString());
    EXPECT_EQ(c.operation(c.color, c.amount), c.expected);
  }
}

TEST(Hex2Rgb, ReadsCodesAndLogsOddLengths) {
  // Longer codes keep their last six digits. "ABCD" has no digits left for blue, which becomes 0,
  // and "ABCDE" reads blue from the single E as 14. Only lower-case "null" is black without a log
  // line.
  const struct {
    const char* text;
    RGB expected;
    bool logged;
  } cases[] = {
      {"FF8000", RGB(255, 128, 0), false},   {"#ff8000", RGB(255, 128, 0), false},
      {"0xFF8000", RGB(255, 128, 0), false}, {"#80FF8000", RGB(255, 128, 0), false},
      {"ABCD", RGB(171, 205, 0), true},      {"ABCDE", RGB(171, 205, 14), true},
      {"transparent", RGB(0, 0, 0), true},   {"NULL", RGB(0, 0, 0), true},
      {"null", RGB(0, 0, 0), false},         {"GGGGGG", RGB(0, 0, 0), false},
      {"#-F+F 1", RGB(0, 15, 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ColorsLogCapture log;
    EXPECT_EQ(HEX2RGB(c.text), c.expected);
    EXPECT_EQ(HEX2RGB(c.text).alpha(), 255);
    if (c.logged) {
      // HEX2RGB ran twice above, once for the colour and once for its alpha, and each call logs
      // one line.
      ASSERT_EQ(log.lines.size(), 2u);
      EXPECT_EQ(log.lines[0], std::string("colors Invalid hex color ") + c.text);
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

TEST(Hex2Rgb, FailsOnFewerThanFourDigitsAfterLogging) {
  for (const char* text : {"ABC", "A", ""}) {
    SCOPED_TRACE(text);
    ColorsLogCapture log;
    EXPECT_THROW(HEX2RGB(text), std::out_of_range);
    // The line is present although the call threw, so logging comes before the failing read.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::string("colors Invalid hex color ") + text);
  }
}

TEST(ShortHex, NormalisesTheCode) {
  // Only the text up to the first '#' is dropped, so "ab#cd#ef" keeps its second one. More than
  // six characters are cut from the left, and "Transparent" is the one case here that turns to
  // lower case.
  const struct {
    const char *text, *expected;
  } cases[] = {
      {"Transparent", "transparent"}, {"ab#cd#ef", "CD#EF"}, {"#1234567", "234567"},
      {"ff8000", "FF8000"},           {"#ab", "AB"},         {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shortHex(c.text), c.expected) << c.text;
}

}  // namespace
