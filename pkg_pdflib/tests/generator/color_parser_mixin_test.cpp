/*
 * Checks how a colour text becomes an RgbColor, a CmykColor or a SpotColor. parseColor accepts
 * whatever it is given: a text that fits neither the rgb nor the cmyk notations becomes a spot
 * colour named by the whole text. The parsers for a single notation throw instead, with a
 * different exception for a foreign notation than for too few items. Most results are compared by
 * their text form, which shows six decimals, so exact values are checked on the fields.
 */
#include "pkg_pdflib/generator/color_parser_mixin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The alpha and tint are those handed to the parser. An alpha written in the text itself takes
// precedence, as the expected values show.
struct Case {
  std::string text;
  double alpha;
  double tint;
  std::string expected;  // the parsed value's text form
};

TEST(ColorParserMixinTest, ParsesEveryNotation) {
  // Eight hex digits put the alpha first: 0x80 is 128, and 128 / 255 = 0.501961. The short "#F00"
  // leaves red at 0 and gives green 0x0F, so 15 / 255 = 0.058824. Channels are divided by 255
  // without being limited: 300 gives 1.176471 and -20 gives -0.078431. The cmyk values are taken
  // as written, so 100 stays 100.0. An alpha item that is no number, as in "rgba(0,0,255,x)",
  // counts as 1 and not as the 0.5 handed over.
  const std::vector<Case> cases{
      {"#FF0000", 0.5, 1, "RgbColor(alpha=0.5, tint=1.0, r=1.0, g=0.0, b=0.0)"},
      {"#80FF0000", 1, 1, "RgbColor(alpha=0.501961, tint=1.0, r=1.0, g=0.0, b=0.0)"},
      {"#80FF0000", 0.2, 1, "RgbColor(alpha=0.501961, tint=1.0, r=1.0, g=0.0, b=0.0)"},
      // Not a short form: the number 0xF00.
      {"#F00", 0.7, 1, "RgbColor(alpha=0.7, tint=1.0, r=0.0, g=0.058824, b=0.0)"},
      {"#1FF000000", 0.3, 1, "RgbColor(alpha=1.0, tint=1.0, r=0.0, g=0.0, b=0.0)"},
      {"#ZZZ", 0.3, 1, "RgbColor(alpha=0.3, tint=1.0, r=0.0, g=0.0, b=0.0)"},
      {"#", 0.3, 1, "RgbColor(alpha=0.3, tint=1.0, r=0.0, g=0.0, b=0.0)"},
      // An unreadable pair counts as 1.
      {"#GG0000", 1, 1, "RgbColor(alpha=1.0, tint=1.0, r=0.003922, g=0.0, b=0.0)"},
      {"#GGFF0000", 0.4, 1, "RgbColor(alpha=0.003922, tint=1.0, r=1.0, g=0.0, b=0.0)"},
      {"rgb(255, 128, 0)", 0.8, 0.5, "RgbColor(alpha=0.8, tint=0.5, r=1.0, g=0.501961, b=0.0)"},
      {"rgb(255,128,0)", 0.8, 1, "RgbColor(alpha=0.8, tint=1.0, r=1.0, g=0.501961, b=0.0)"},
      {"rgb 255 128 0", 0.8, 1, "RgbColor(alpha=0.8, tint=1.0, r=1.0, g=0.501961, b=0.0)"},
      {"argb(0.25, 0, 0, 255)", 1, 1, "RgbColor(alpha=0.25, tint=1.0, r=0.0, g=0.0, b=1.0)"},
      {"rgba(0,0,255,x)", 0.5, 1, "RgbColor(alpha=1.0, tint=1.0, r=0.0, g=0.0, b=1.0)"},
      {"rgba(0,0,255,0.125)", 1, 1, "RgbColor(alpha=0.125, tint=1.0, r=0.0, g=0.0, b=1.0)"},
      // Items beyond those needed are ignored; not an integer counts as 0.
      {"rgb(12.5, 0, 0, 9)", 1, 1, "RgbColor(alpha=1.0, tint=1.0, r=0.0, g=0.0, b=0.0)"},
      {"rgb(300, -20, +51)", 1, 1, "RgbColor(alpha=1.0, tint=1.0, r=1.176471, g=-0.078431, b=0.2)"},
      {"cmyk(0, 1, 1, 0)", 0.5, 0.8, "CmykColor(alpha=0.5, tint=0.8, c=0.0, m=1.0, y=1.0, k=0.0)"},
      {"cmyk 0 1 1 0", 1, 1, "CmykColor(alpha=1.0, tint=1.0, c=0.0, m=1.0, y=1.0, k=0.0)"},
      {"cmyk(0, 0, 0, 100)", 1, 1, "CmykColor(alpha=1.0, tint=1.0, c=0.0, m=0.0, y=0.0, k=100.0)"},
      {"cmyk(0.1234567, x, , 1)", 1, 1,
       "CmykColor(alpha=1.0, tint=1.0, c=0.123457, m=0.0, y=0.0, k=1.0)"},
      // Too few items, or no notation at all: a spot colour of the whole text.
      {"rgb(255 0 0)", 0.5, 0.3, "SpotColor(alpha=0.5, tint=0.3, name=rgb(255 0 0))"},
      {"RGB(255,0,0)", 1, 1, "SpotColor(alpha=1.0, tint=1.0, name=RGB(255,0,0))"},
      {"cmyk(0,1)", 1, 1, "SpotColor(alpha=1.0, tint=1.0, name=cmyk(0,1))"},
      {"Reflex Blue", 0.6, 0.4, "SpotColor(alpha=0.6, tint=0.4, name=Reflex Blue)"},
      {"", 1, 1, "SpotColor(alpha=1.0, tint=1.0, name=)"},
      // An alpha that cannot be rounded makes the notation fail.
      {"rgba(0,0,0,NaN)", 1, 1, "SpotColor(alpha=1.0, tint=1.0, name=rgba(0,0,0,NaN))"},
  };
  for (const Case& c : cases) {
    // The source text is printed on failure, because the cases share this one line.
    EXPECT_EQ(ColorParserMixin::parseColor(c.text, c.alpha, c.tint)->toString(), c.expected)
        << c.text;
  }
}

TEST(ColorParserMixinTest, SpotColourKeepsTheAlphaAndTintAsHandedOver) {
  // Chosen to have more than six decimals and a tint above 1, so that rounding or limiting either
  // of them would show.
  const auto color = ColorParserMixin::parseColor("HKS 43", 0.1234567, 255);
  const auto* spot = dynamic_cast<const SpotColor*>(color.get());
  // Stops the test here if the cast failed, before the pointer is used.
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->alpha(), 0.1234567);
  EXPECT_EQ(spot->tint, 255);
  EXPECT_EQ(spot->name, "HKS 43");
}

TEST(ColorParserMixinTest, TheSingleNotationParsersFailOnOtherTexts) {
  // The inner handler checks the message and throws again. A bare throw keeps the original
  // exception type, which the outer check needs.
  EXPECT_THROW(
      {
        try {
          RgbColorParserMixin::parseRgb("cmyk(0, 0, 0, 1)", 1, 1);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Unhandled color");
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(
      {
        try {
          CmykColorParserMixin::parseCmyk("#FF0000", 1, 1);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Unhandled color");
          throw;
        }
      },
      std::invalid_argument);
  // The notation is recognised but an item is missing, hence out_of_range and not
  // invalid_argument. parseColor turns the same kind of text, such as "cmyk(0,1)", into a spot
  // colour.
  EXPECT_THROW(RgbColorParserMixin::parseRgb("rgb(1, 2)", 1, 1), std::out_of_range);
  EXPECT_THROW(CmykColorParserMixin::parseCmyk("cmyk 1 2 3", 1, 1), std::out_of_range);
  const CmykColor black = CmykColorParserMixin::parseCmyk("cmyk(0, 0, 0, 1)", 1, 1);
  EXPECT_EQ(black.k, 1);
}

}  // namespace
