/*
 * Pins the colour arithmetic to exact results. Most tests are tables of input and expected colour
 * that expectCases runs through one operation; text hashing and the conversion to and from RGB are
 * checked on their own.
 */
#include "pkg_themes/kiv_color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ColorCase {
  std::string name;
  KivColor given;
  KivColor expected;
};

// Takes a plain function pointer, so a lambda passed here must not capture anything; that is why
// the amounts are written inside the lambdas.
void expectCases(const std::vector<ColorCase>& cases, KivColor (*operation)(KivColor)) {
  for (const ColorCase& c : cases) {
    EXPECT_EQ(operation(c.given).argb, c.expected.argb)
        << c.name << ": " << std::hex << operation(c.given).argb;
  }
}

TEST(ColorExtension, DarkensAndLightensByTheColourModelsPercentSteps) {
  // The steps fit the amount as a percentage of 255: 75 gives 29, 200 gives 78, 100 gives 39. They
  // come off the lightness, midway between the largest and smallest channel: 0x005CB2 has (178 +
  // 0) / 2 = 89, less 29 is 60, so the blue becomes 120 (0x78).
  expectCases(
      {
          {"primary by 75 (29 steps)", 0xFF005CB2, 0xFF003E78},
          {"translucent keeps its alpha", 0x80005CB2, 0x80003E78},
          {"black stays black", 0xFF000000, 0xFF000000},
      },
      [](KivColor c) { return ColorExtension::darken(c, 75); });
  expectCases(
      {
          {"white by 200 (78 steps)", 0xFFFFFFFF, 0xFFB1B1B1},
          {"black by 200 stays black", 0xFF000000, 0xFF000000},
          {"light grey by 200", 0xFFCFCFCF, 0xFF818181},
      },
      [](KivColor c) { return ColorExtension::darken(c, 200); });
  expectCases(
      {
          {"white by 100 (39 steps)", 0xFFFFFFFF, 0xFFD8D8D8},
      },
      [](KivColor c) { return ColorExtension::darken(c, 100); });
  // Without an amount the primary gains the same 29 steps: lightness 89 becomes 118, so the blue
  // becomes 236 (0xEC).
  expectCases(
      {
          {"primary", 0xFF005CB2, 0xFF007AEC},
          {"white stays white", 0xFFFFFFFF, 0xFFFFFFFF},
          {"translucent keeps its alpha", 0x40005CB2, 0x40007AEC},
      },
      ColorExtension::lighten);
}

TEST(ColorExtension, GreysAndContrastsFollowTheGreyLevel) {
  // The greys fit 0.299 red + 0.587 green + 0.114 blue with the fraction dropped: 0x00ADF0 gives
  // 128.9 and is expected as 128 (0x80).
  expectCases(
      {
          {"accent", 0xFFED2E1C, 0xFF656565},
          {"primary", 0xFF005CB2, 0xFF4A4A4A},
          {"secondary", 0xFF00ADF0, 0xFF808080},
          {"tertiary", 0xFFCCF1FF, 0xFFE7E7E7},
          {"highlight", 0xFFCFD8DC, 0xFFD5D5D5},
          {"alpha kept", 0x33ED2E1C, 0x33656565},
      },
      ColorExtension::monochrome);
  // Fixes the boundary: grey 160 still takes white, 161 takes black. The answer is opaque even for
  // a translucent input.
  expectCases(
      {
          {"grey 231", 0xFFCCF1FF, 0xFF000000},
          {"grey 74", 0xFF005CB2, 0xFFFFFFFF},
          {"grey 160", 0xFFA0A0A0, 0xFFFFFFFF},
          {"grey 161", 0xFFA1A1A1, 0xFF000000},
          {"white", 0xFFFFFFFF, 0xFF000000},
          {"translucent black", 0x00000000, 0xFFFFFFFF},
      },
      ColorExtension::mostContrastingBlackOrWhite);
}

TEST(ColorExtension, DerivesAnOpaqueColourFromTheUtf16UnitsOfAText) {
  struct Case {
    std::string text;
    KivColor expected;
  };
  // The values fit a hash of h × 31 + unit. "abc" gives 96354 = 0x017862, whose high byte is red,
  // low byte green and middle byte blue, hence 0x016278.
  const std::vector<Case> cases = {
      {"abc", 0xFF016278},
      {"", 0xFF000000},
      {"\xC3\xA9", 0xFF00E900},                      // one unit above ASCII
      {"\xF0\x9F\x98\x80", 0xFF1B630D},              // a surrogate pair counts as two units
      {"Productieroute Noord-Holland", 0xFF2D81DE},  // the hash wraps around
      {std::string(20, 'z'), 0xFF6E8008},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorExtension::fromText(c.text).argb, c.expected.argb) << c.text;
  }
}

TEST(RgbExtension, TakesTheAlphaModulo256AndClampsTheChannels) {
  // 384 modulo 256 is 128 (0x80), and −1 wraps to 255, while 300 and −5 stop at 255 and 0.
  EXPECT_EQ(RgbExtension::toColor(RGB(300, -5, 10, 256 + 128)).argb, 0x80FF000Au);
  EXPECT_EQ(RgbExtension::toColor(RGB(1, 2, 3, -1)).argb, 0xFF010203u);
  EXPECT_EQ(ColorExtension::toRGB(0x80102030), RGB(0x10, 0x20, 0x30, 0x80));
}

}  // namespace
