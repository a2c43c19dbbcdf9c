#include "pkg_themes/kiv_contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KivContrast, RatiosOfKnownPairs) {
  struct Case {
    std::string name;
    KivColor a;
    KivColor b;
    double ratio;
  };
  for (const Case& c : {
           Case{"black on white", kKivBlack, kKivWhite, 21.0},
           Case{"same colour", 0xFF005CB2, 0xFF005CB2, 1.0},
           Case{"brand blue on white", 0xFF005CB2, kKivWhite, 6.62},
           Case{"GTK text on dark grey", 0xFF2E3436, 0xFF4A4A4A, 1.43},
           Case{"dark grey on black", 0xFF4A4A4A, kKivBlack, 2.37},
           Case{"order does not matter", kKivWhite, 0xFF9E9E9E, 2.68},
       }) {
    EXPECT_NEAR(kivContrastRatio(c.a, c.b), c.ratio, 0.01) << c.name;
  }
}

TEST(KivContrast, CompositeLaysATranslucentColourOverItsBackground) {
  EXPECT_EQ(kivComposite(KivColor(0x47005CB2), kKivWhite).argb, 0xFFB8D2EAu);
  EXPECT_EQ(kivComposite(KivColor(0xFF123456), kKivWhite).argb, 0xFF123456u);
  EXPECT_EQ(kivComposite(KivColor(0x00123456), kKivBlack).argb, 0xFF000000u);
}

TEST(KivContrast, LegibleKeepsAPassingColourAndMovesAFailingOneJustFarEnough) {
  // Passing: unchanged.
  EXPECT_EQ(kivLegibleOn(0xFF005CB2, {kKivWhite}, kKivTextContrast).argb, 0xFF005CB2u);
  // Failing against black: lighter, passing, and not much more than needed.
  const KivColor frame = kivLegibleOn(0xFF4A4A4A, {kKivBlack}, kKivGraphicContrast);
  EXPECT_GT(frame.red(), 0x4A);
  EXPECT_GE(kivContrastRatio(frame, kKivBlack), kKivGraphicContrast);
  EXPECT_LT(kivContrastRatio(frame, kKivBlack), kKivGraphicContrast + 0.3);
  // Against two backgrounds at once, one of them the colour itself.
  const KivColor line = kivLegibleOn(0xFF4A4A4A, {kKivBlack, 0xFF4A4A4A}, kKivGraphicContrast);
  EXPECT_GE(kivContrastRatio(line, kKivBlack), kKivGraphicContrast);
  EXPECT_GE(kivContrastRatio(line, 0xFF4A4A4A), kKivGraphicContrast);
  // Grey text on white darkens; a hue keeps its hue.
  const KivColor grey = kivLegibleOn(0xFF9E9E9E, {kKivWhite}, kKivTextContrast);
  EXPECT_LT(grey.red(), 0x9E);
  EXPECT_EQ(grey.red(), grey.blue());
  const KivColor blue = kivLegibleOn(0xFF03A9F4, {kKivWhite}, kKivTextContrast);
  EXPECT_GE(kivContrastRatio(blue, kKivWhite), kKivTextContrast);
  EXPECT_GT(blue.blue(), blue.red());
  // Nothing of the same hue reaches 21:1 against mid grey: black or white.
  EXPECT_EQ(kivLegibleOn(0xFF808080, {0xFF777777}, 21.0).argb, 0xFFFFFFFFu);
  // The result is opaque.
  EXPECT_EQ(kivLegibleOn(0x80005CB2, {kKivWhite}, kKivTextContrast).alpha(), 255);
}

}  // namespace
