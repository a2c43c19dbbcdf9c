#include "pkg_themes/kiv_theme_lerp.h"

#include <gtest/gtest.h>

#include <string>

#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_theme.h"

namespace {

TEST(ThemeLerp, ColoursMixEveryChannelIncludingAlpha) {
  struct Case {
    KivColor a, b;
    double t;
    KivColor expected;
  };
  const Case cases[] = {
      {0xFFFFFFFF, 0xFF000000, 0.5, 0xFF808080},   // 127.5 rounds up
      {0xFF005CB2, 0xFF4A4A4A, 0.5, 0xFF25537E},   // the brand blue half-way to its grey
      {0xFF005CB2, 0xFF4A4A4A, 0.25, 0xFF135898},  // halves round away from zero
      {0x00000000, 0xFFFF0000, 0.5, 0x80800000},   // transparent fades in
      {0xFF123456, 0xFF654321, 0.0, 0xFF123456},  {0xFF123456, 0xFF654321, 1.0, 0xFF654321},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(intToText(c.a.argb) + " to " + intToText(c.b.argb) + " at " + doubleToText(c.t));
    EXPECT_EQ(kivLerpColor(c.a, c.b, c.t).argb, c.expected.argb);
  }
}

TEST(ThemeLerp, EndsAreTheThemesThemselvesForEveryPair) {
  // Every field is carried: a field the mix forgot would keep the start's
  // value at the end (the pairs differ in nearly every field).
  for (KivTheme from : kKivThemes) {
    for (KivTheme to : kKivThemes) {
      SCOPED_TRACE(intToText(static_cast<int>(from)) + " to " + intToText(static_cast<int>(to)));
      const KivThemeData& a = kivThemePair(from).light;
      const KivThemeData& b = kivThemePair(to).dark;
      EXPECT_TRUE(kivLerpTheme(a, b, 0.0) == a);
      EXPECT_TRUE(kivLerpTheme(a, b, 1.0) == b);
      EXPECT_TRUE(kivLerpTheme(b, a, 1.0) == a);
    }
  }
}

TEST(ThemeLerp, HalfWayColoursAreHalfWayAndWhatCannotMixSwitchesAtTheMidpoint) {
  const KivThemeData& light = kivThemePair(KivTheme::Vantorel).light;
  const KivThemeData& dark = kivThemePair(KivTheme::Vantorel).dark;
  const KivThemeData before = kivLerpTheme(light, dark, 0.49);
  const KivThemeData half = kivLerpTheme(light, dark, 0.5);
  EXPECT_EQ(half.scaffoldBackground.argb, 0xFF808080u);
  EXPECT_EQ(half.colorScheme.primary, 0xFF25537Eu);
  EXPECT_EQ(half.appBar.background.argb, 0xFF25537Eu);
  EXPECT_EQ(before.brightness, KivBrightness::light);
  EXPECT_EQ(before.colorScheme.brightness, KivBrightness::light);
  EXPECT_EQ(half.brightness, KivBrightness::dark);
  EXPECT_EQ(half.colorScheme.brightness, KivBrightness::dark);
  // Sizes the two share stay put.
  EXPECT_EQ(half.textTheme.titleLarge, light.textTheme.titleLarge);
  EXPECT_EQ(half.appBar.toolbarHeight, light.appBar.toolbarHeight);
}

}  // namespace
