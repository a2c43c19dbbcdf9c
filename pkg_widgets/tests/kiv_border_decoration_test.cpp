/*
 * Checks the CSS text a border decoration produces and the colours a border container takes from
 * its theme. The decoration tests look for the exact fragment, so a change in number format or
 * order fails them too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pkg_widgets/kiv_border_container.h"
#include "pkg_widgets/kiv_border_decoration.h"

namespace {

TEST(KivBorderDecoration, CornersRoundOnlyWhereFlaggedAndNeverAtRadiusZero) {
  KivBorderDecoration square = KivBorderDecoration::allRound(kKivBlack, kKivWhite, 0);
  EXPECT_NE(square.css().find("border-radius: 0.0px 0.0px 0.0px 0.0px;"), std::string::npos)
      << square.css();

  // A radius of 5 alone rounds nothing: only the flagged corners get it. CSS lists corners
  // clockwise from the top left, so the two top ones come first.
  KivBorderDecoration top = KivBorderDecoration::all(kKivWhite, kKivBlack, 5);
  top.topLeft = top.topRight = true;
  EXPECT_NE(top.css().find("border-radius: 5.0px 5.0px 0.0px 0.0px;"), std::string::npos)
      << top.css();

  // Given just a colour, the border is 1 pixel wide, the radius 10 and the background fully
  // transparent.
  const KivBorderDecoration round = KivBorderDecoration::allRound(KivColor(0xFF2196F3));
  EXPECT_EQ(round.css(),
            "background-color: rgba(0, 0, 0, 0.0); border: 1.0px solid #2196f3; "
            "border-radius: 10.0px 10.0px 10.0px 10.0px;");
}

TEST(KivBorderDecoration, ShadowIsOffsetOnlyWithAllFourCornersRounded) {
  KivBorderDecoration top = KivBorderDecoration::all(kKivWhite, kKivBlack, 5);
  top.topLeft = top.topRight = true;
  top.shadow = true;
  // With two corners rounded the shadow stays at offset 0; with four it drops by 3 pixels.
  EXPECT_NE(top.css().find("box-shadow: 0 0px 13px 5px"), std::string::npos) << top.css();
  KivBorderDecoration all = KivBorderDecoration::allRound(kKivBlack);
  all.shadow = true;
  EXPECT_NE(all.css().find("box-shadow: 0 3px 13px 5px"), std::string::npos) << all.css();
  EXPECT_EQ(KivBorderDecoration::allRound(kKivBlack).css().find("box-shadow"), std::string::npos);
}

TEST(KivBorderContainerColors, PrimaryWhenLightNearWhiteWhenDark) {
  KivThemeData light;
  light.colorScheme.primary = 0xFF1F4E79;
  // Copied after the primary is set, so only the brightness differs between the two themes.
  KivThemeData dark = light;
  dark.colorScheme.brightness = KivBrightness::dark;
  EXPECT_EQ(kivBorderContainerColors(&light),
            (KivBorderContainerColors{KivColor(0xFF1F4E79), KivColor(0xFF1F4E79)}));
  EXPECT_EQ(kivBorderContainerColors(&dark),
            (KivBorderContainerColors{KivColor(0xFFFAFAFA), KivColor(0xFFDCDCDC)}));
  EXPECT_EQ(kivBorderContainerColors(nullptr).border, KivColor(0xFF6750A4));
}

}  // namespace
