/*
 * Pins the theme data to known values: the brand colours, their grey dark versions, the icon and
 * dialog exceptions, the seeded default theme and what a new KivThemeModel hands out. Nearly all
 * checks read the light or dark half of kivThemePair and compare colours as hex text through
 * EXPECT_COLOR. The table test works out its dark scheme colours with ColorExtension::monochrome,
 * while the Vantorel test spells the greys out, so the two together check both the rule and its
 * results.
 */
#include "pkg_themes/kiv_theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pkg_themes/kiv_theme_model.h"

namespace {

// Goes from the highest four bits to the lowest, so leading zeros stay and the text always has
// eight digits: 0x0FFFFFFF gives "0x0FFFFFFF". A failed check then shows a readable colour instead
// of a decimal number.
std::string hex(KivColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(color.argb >> shift) & 0xF];
  return text;
}

// A macro rather than a function, so that a failure is reported at the line of the check itself.
// The expected side is converted to KivColor, which lets it be a plain number or a colour.
#define EXPECT_COLOR(actual, expected) EXPECT_EQ(hex(actual), hex(KivColor(expected)))

TEST(BaseTheme, VantorelLightKeepsItsBrandColours) {
  const KivThemeData& light = kivThemePair(KivTheme::Vantorel).light;
  EXPECT_TRUE(light.isLight());
  EXPECT_COLOR(light.colorScheme.primary, 0xFF005CB2);
  EXPECT_COLOR(light.colorScheme.onPrimary, 0xFFFFFFFF);
  EXPECT_COLOR(light.primaryColorDark, 0xFF003E78);
  EXPECT_COLOR(light.primaryColorLight, 0xFF007AEC);
  EXPECT_COLOR(light.scaffoldBackground, 0xFFFFFFFF);
  EXPECT_COLOR(light.dividerColor, 0xFFB1B1B1);
  EXPECT_COLOR(light.dialog.background, 0xFFFFFFFF);
  EXPECT_COLOR(light.colorScheme.inversePrimary, 0xFF00ADF0);
  EXPECT_COLOR(light.colorScheme.onTertiaryContainer, 0xFF000000);
  EXPECT_COLOR(light.appBar.background, 0xFF005CB2);
  EXPECT_COLOR(light.appBar.foreground, 0xFFFFFFFF);
  EXPECT_COLOR(light.tooltip.background, 0xFF009688);
  EXPECT_COLOR(light.tooltip.text, 0xFFFFFFFF);
  EXPECT_EQ(light.dialog.radius, 10);
  EXPECT_EQ(light.filledButton.radius, 5);
  EXPECT_EQ(light.appBar.toolbarHeight, 56);
  // The extra parentheses are needed: without them the preprocessor would split the braces at the
  // comma into two macro arguments.
  EXPECT_EQ(light.textTheme.titleLarge, (KivTextStyle{18, 500}));
  EXPECT_EQ(light.textTheme.bodySmall.size, 12);
}

TEST(BaseTheme, VantorelDarkTurnsEveryBrandColourGrey) {
  const KivThemeData& dark = kivThemePair(KivTheme::Vantorel).dark;
  EXPECT_FALSE(dark.isLight());
  EXPECT_COLOR(dark.accent, 0xFF656565);
  // The brand blue 0xFF005CB2 of the light theme ends up as this grey, just as the accent
  // 0xFFED2E1C becomes 0xFF656565 above.
  EXPECT_COLOR(dark.colorScheme.primary, 0xFF4A4A4A);
  EXPECT_COLOR(dark.colorScheme.secondary, 0xFF808080);
  EXPECT_COLOR(dark.colorScheme.tertiary, 0xFFE7E7E7);
  EXPECT_COLOR(dark.highlightColor, 0xFFD5D5D5);
  EXPECT_COLOR(dark.scaffoldBackground, 0xFF000000);
  EXPECT_COLOR(dark.dialog.background, 0xFF4A4A4A);
  EXPECT_COLOR(dark.dividerColor, 0xFF000000);
  EXPECT_COLOR(dark.dialogExtension.buttonBackground, 0xFF818181);
  // Text on surfaces does not come from the brand, so it is compared with the standard dark theme
  // instead of a literal.
  EXPECT_COLOR(dark.colorScheme.onSurface,
               KivThemeData::standard(KivBrightness::dark).colorScheme.onSurface);
}

TEST(BaseTheme, EveryBrandFollowsItsTableAndTheMonochromeDarkRule) {
  // The colours are those of the light theme, apart from the two dark app bar columns. With
  // toolkitButtonShapes set, filled buttons keep the radius of the standard theme; otherwise it is
  // 5.
  struct Case {
    KivTheme theme;
    KivColor accent, primary, secondary, tertiary;
    KivColor appBarLight, onAppBarLight, appBarDark, onAppBarDark;
    bool toolkitButtonShapes;
  };
  // The dark app bar needs columns of its own because it does not follow one rule. Vantorel and
  // Brellmark share their light colours, yet in the dark Vantorel's bar turns 0xFF4A4A4A with
  // white text while Brellmark's stays 0xFF005CB2 with black text.
  const std::vector<Case> cases = {
      {KivTheme::Fennick, 0xFFED2E1C, 0xFF1E358C, 0xFF001489, 0xFFBEDCF9, 0xFFFFFFFF, 0xFF1E358C,
       0xFFD8D8D8, 0xFF000000, false},
      {KivTheme::Tovik, 0xFFED2E1C, 0xFFE4007A, 0xFFF7F7F7, 0xFFFADCEC, 0xFFFFFFFF, 0xFFE4007A,
       0xFFFFFFFF, 0xFFFFFFFF, true},
      {KivTheme::Gralling, 0xFFB01842, 0xFFB01842, 0xFF00ADF0, 0xFFBEDCF9, 0xFFB01842, 0xFFFFFFFF,
       0xFF4A4A4A, 0xFFFFFFFF, false},
      {KivTheme::Vantorel, 0xFFED2E1C, 0xFF005CB2, 0xFF00ADF0, 0xFFCCF1FF, 0xFF005CB2, 0xFFFFFFFF,
       0xFF4A4A4A, 0xFFFFFFFF, false},
      {KivTheme::Brellmark, 0xFFED2E1C, 0xFF005CB2, 0xFF00ADF0, 0xFFCCF1FF, 0xFF005CB2, 0xFFFFFFFF,
       0xFF005CB2, 0xFF000000, true},
      {KivTheme::Bramwick, 0xFFD82331, 0xFF1A255E, 0xFFE9E9ED, 0xFF7171B4, 0xFFF7F7F7, 0xFF1A255E,
       0xFFD8D8D8, 0xFF000000, true},
      {KivTheme::Parvo, 0xFFED2E1C, 0xFF3949AB, 0xFF00ADF0, 0xFFBEDCF9, 0xFF3949AB, 0xFFFFFFFF,
       0xFF4F4F4F, 0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kivThemeName(c.theme)));
    const KivThemePair& pair = kivThemePair(c.theme);
    EXPECT_COLOR(pair.light.accent, c.accent);
    EXPECT_COLOR(pair.light.colorScheme.primary, c.primary);
    EXPECT_COLOR(pair.light.colorScheme.secondary, c.secondary);
    EXPECT_COLOR(pair.light.colorScheme.tertiary, c.tertiary);
    EXPECT_COLOR(pair.dark.accent, ColorExtension::monochrome(c.accent));
    EXPECT_COLOR(pair.dark.colorScheme.primary, ColorExtension::monochrome(c.primary));
    EXPECT_COLOR(pair.dark.colorScheme.secondary, ColorExtension::monochrome(c.secondary));
    EXPECT_COLOR(pair.dark.colorScheme.tertiary, ColorExtension::monochrome(c.tertiary));
    EXPECT_COLOR(pair.light.appBar.background, c.appBarLight);
    EXPECT_COLOR(pair.light.appBar.foreground, c.onAppBarLight);
    EXPECT_COLOR(pair.dark.appBar.background, c.appBarDark);
    EXPECT_COLOR(pair.dark.appBar.foreground, c.onAppBarDark);
    const KivThemeData standard = KivThemeData::standard(KivBrightness::light);
    EXPECT_EQ(pair.light.filledButton.radius,
              c.toolkitButtonShapes ? standard.filledButton.radius : 5.0);
    EXPECT_EQ(pair.light.outlinedButton.side, KivColor(c.primary));
    EXPECT_EQ(pair.light.buttonExtension, (KivButtonThemeExtension{50, 50, 10, 5}));
  }
}

TEST(BaseTheme, BrandsRestyleTheirIconsAndDialogsAsTold) {
  EXPECT_COLOR(kivThemePair(KivTheme::Bramwick).light.iconColor, 0xFF000000);
  EXPECT_COLOR(kivThemePair(KivTheme::Bramwick).dark.iconColor, 0xFFC0C0C0);
  EXPECT_COLOR(kivThemePair(KivTheme::Parvo).light.iconColor, 0xFF3949AB);
  EXPECT_COLOR(kivThemePair(KivTheme::Fennick).light.appBar.icon, 0xFF1E358C);

  const KivDialogThemeExtension light = kivThemePair(KivTheme::Gralling).light.dialogExtension;
  // The expected values are given by position, so the order of the fields in
  // KivDialogThemeExtension matters to this check.
  EXPECT_EQ(light, (KivDialogThemeExtension{0xFF00ADF0, 0xFFFFFFFF, 0xFFCFCFCF, 0xFFFFFFFF,
                                            0xFF000000, 0xFF000000}));
  const KivDialogThemeExtension dark = kivThemePair(KivTheme::Gralling).dark.dialogExtension;
  // The grey of the primary's grey.
  EXPECT_COLOR(dark.titleBackground, ColorExtension::monochrome(0xFFB01842));
  EXPECT_COLOR(dark.onBackground, 0xFFFFFFFF);
}

TEST(ThemeDefault, IsTheToolkitThemeSeededFromBlueWithALightSchemeInBoth) {
  const KivThemePair& pair = kivThemePair(KivTheme::Default);
  const KivColorScheme blue = KivColorScheme::fromSeed(0xFF2196F3, KivBrightness::light);
  EXPECT_EQ(pair.light.colorScheme, blue);
  EXPECT_EQ(pair.dark.colorScheme, blue);
  // The dark half has dark brightness but a light colour scheme, and isLight() still answers true.
  // The two can therefore not stand in for each other here, whereas Vantorel's dark theme answers
  // false.
  EXPECT_TRUE(pair.dark.isLight());
  EXPECT_EQ(pair.dark.brightness, KivBrightness::dark);
}

TEST(KivThemeModel, HoldsEveryThemeAndHandsOutVantorel) {
  KivThemeModel model;
  ASSERT_EQ(model.themes().size(), kKivThemes.size());
  EXPECT_EQ(model.current(), KivTheme::Vantorel);
  // Addresses are compared, not values: the model must hand out the shared theme objects
  // themselves, and a copy with equal contents would fail.
  EXPECT_EQ(&model.light(), &kivThemePair(KivTheme::Vantorel).light);
  EXPECT_EQ(&model.dark(), &kivThemePair(KivTheme::Vantorel).dark);
}

}  // namespace
