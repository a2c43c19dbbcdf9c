/*
 * Checks the colours that runnerColors derives from a theme. The first two tests fix exact values
 * for the default themes: a colour stays as the theme gives it where it stands out enough from its
 * background, and is shifted where it does not. The last test sets exact values aside and holds a
 * table of foreground and background pairs against a minimum contrast, for the light and dark
 * variant of each theme in kKivThemes.
 */
#include "pkg_simple_runner/runner_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pkg_colors/color_conversions.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme.h"
#include "pkg_themes/kiv_theme_model.h"

namespace {

TEST(RunnerColors, TheBrandThemeKeepsItsColoursWhereTheyRead) {
  const KivThemeModel themes;
  const RunnerColors light = runnerColors(themes.light());
  EXPECT_EQ(light.frame, KivColor(0xFF005CB2)) << "the primary colour";
  EXPECT_EQ(light.logBackground, kKivWhite);
  // The bar is the primary colour at alpha 0x47, 71 of 255 or about 28 percent, laid over white.
  // It is compared as the resulting opaque colour, since contrast is measured on what is shown.
  EXPECT_EQ(light.actionBar, kivComposite(KivColor(0x47005CB2), kKivWhite));
  EXPECT_EQ(light.progressBorder, KivColor(0xFF005CB2));
  EXPECT_EQ(light.spinner, KivColor(0xFF005CB2));
  EXPECT_EQ(light.snackBar, KivColor(0xFF005CB2));

  // Dark: the grey primary (#4A4A4A) does not stand out on black, nor on the
  // log's grey: the frame is lighter; the log keeps the dialog grey.
  const RunnerColors dark = runnerColors(themes.dark());
  EXPECT_EQ(dark.logBackground, KivColor(0xFF4A4A4A));
  EXPECT_EQ(dark.window, kKivBlack);
  EXPECT_NE(dark.frame, KivColor(0xFF4A4A4A));
  EXPECT_EQ(dark.frame.red(), dark.frame.green()) << "still grey";
}

TEST(RunnerColors, TheProgressBarsKeepTheirGreenAndLightBlueWhereTheyStandOut) {
  const KivThemeModel themes;
  // On the black box of the dark mode both read as they are.
  const RunnerColors dark = runnerColors(themes.dark());
  EXPECT_EQ(dark.primaryBar, KivColor(0xFF4CAF50));
  EXPECT_EQ(dark.secondaryBar, KivColor(0xFF03A9F4));
  // On the light box (#F3F3F3) both are too pale: the same hue, darker, just
  // reaching 3:1.
  const RunnerColors light = runnerColors(themes.light());
  EXPECT_EQ(light.progressBackground, KivColor(0xFFF3F3F3));
  for (auto [bar, part] : {std::pair{light.primaryBar, KivColor(0xFF4CAF50)},
                           std::pair{light.secondaryBar, KivColor(0xFF03A9F4)}}) {
    const double ratio = kivContrastRatio(bar, light.progressBackground);
    EXPECT_GE(ratio, kKivGraphicContrast);
    // The upper bound catches a shift that goes too far: a black bar would pass the minimum above
    // but lose its colour.
    EXPECT_LT(ratio, 3.3) << "no darker than needed";
    const HSL shifted = RGB2HSL(ColorExtension::toRGB(bar));
    const HSL given = RGB2HSL(ColorExtension::toRGB(part));
    // The hue may move by at most 2.0, so the darkened bars remain recognisably green and light
    // blue.
    EXPECT_NEAR(shifted.hue(), given.hue(), 2.0);
    EXPECT_LT(shifted.lightness(), given.lightness());
  }
}

TEST(RunnerColors, EveryPairReadsInEveryBrandLightAndDark) {
  // One row of the table. The member pointers name a field without an object, so the same rows
  // serve for each theme's RunnerColors.
  struct Pair {
    std::string what;
    KivColor RunnerColors::*foreground;
    KivColor RunnerColors::*background;
    double ratio;
  };
  // Text is held to kKivTextContrast, and lines, bars and the spinner to kKivGraphicContrast. A
  // new colour is not covered until it gets a row here, while a theme added to kKivThemes is
  // picked up by the loop.
  const std::vector<Pair> pairs = {
      {"frame on the page", &RunnerColors::frame, &RunnerColors::window, kKivGraphicContrast},
      {"frame on the log", &RunnerColors::frame, &RunnerColors::logBackground, kKivGraphicContrast},
      {"crumbs on the action bar", &RunnerColors::crumb, &RunnerColors::actionBar,
       kKivTextContrast},
      {"progress border", &RunnerColors::progressBorder, &RunnerColors::progressBackground,
       kKivGraphicContrast},
      {"progress counters", &RunnerColors::progressText, &RunnerColors::progressBackground,
       kKivTextContrast},
      {"spinner", &RunnerColors::spinner, &RunnerColors::progressBackground, kKivGraphicContrast},
      {"primary bar", &RunnerColors::primaryBar, &RunnerColors::progressBackground,
       kKivGraphicContrast},
      {"secondary bar", &RunnerColors::secondaryBar, &RunnerColors::progressBackground,
       kKivGraphicContrast},
      {"snack bar text", &RunnerColors::onSnackBar, &RunnerColors::snackBar, kKivTextContrast},
  };
  for (KivTheme theme : kKivThemes) {
    for (const KivThemeData* data : {&kivThemePair(theme).light, &kivThemePair(theme).dark}) {
      const RunnerColors colours = runnerColors(*data);
      for (const Pair& pair : pairs) {
        // EXPECT lets the loops go on after a failure, so one run lists all pairs that fall short,
        // with brand and mode.
        EXPECT_GE(kivContrastRatio(colours.*pair.foreground, colours.*pair.background), pair.ratio)
            << kivThemeName(theme) << (data->isLight() ? " light: " : " dark: ") << pair.what;
      }
    }
  }
}

}  // namespace
