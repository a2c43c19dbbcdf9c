/*
 * Checks the chain from a colour to a whole scheme, one layer at a time: the appearance model, the
 * solver that turns hue, chroma and tone back into a colour, the palette of tones, and the scheme
 * built from a seed. Each layer is compared with reference numbers or with its own inverse, so the
 * first failing test points to the layer at fault.
 */
#include "pkg_themes/kiv_hct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pkg_themes/kiv_color_scheme.h"

namespace {

// Reference appearance values of the sRGB primaries and of white and black,
// as the design system's colour utilities publish them.
TEST(KivCam16, MatchesTheReferenceAppearanceOfKnownColours) {
  struct Case {
    std::uint32_t argb;
    double hue, chroma, j;
  };
  // White keeps a small chroma of 2.869 and a hue in this model, so code must not expect exact
  // zeros for neutral colours; black does give zeros.
  const std::vector<Case> cases = {
      {0xFFFF0000, 27.408, 113.357, 46.445}, {0xFF00FF00, 142.139, 108.410, 79.331},
      {0xFF0000FF, 282.788, 87.230, 25.465}, {0xFFFFFFFF, 209.492, 2.869, 100.0},
      {0xFF000000, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const KivCam16 cam = KivCam16::fromArgb(c.argb);
    EXPECT_NEAR(cam.hue, c.hue, 0.001) << std::hex << c.argb;
    EXPECT_NEAR(cam.chroma, c.chroma, 0.001) << std::hex << c.argb;
    EXPECT_NEAR(cam.j, c.j, 0.001) << std::hex << c.argb;
  }
}

// The tone is compared loosely, but the way back must hit the very same eight-bit colour, since a
// solver that is off by one channel step would shift every derived scheme.
TEST(KivHct, ToneIsLstarAndColoursSurviveTheRoundTrip) {
  struct Case {
    std::uint32_t argb;
    double tone;
  };
  const std::vector<Case> cases = {{0xFFFF0000, 53.233}, {0xFF00FF00, 87.737}, {0xFF0000FF, 32.303},
                                   {0xFF808080, 53.585}, {0xFF6750A4, 40.0},   {0xFF005CB2, 39.0}};
  for (const Case& c : cases) {
    const KivHct hct = KivHct::fromArgb(c.argb);
    EXPECT_NEAR(hct.tone, c.tone, 0.5) << std::hex << c.argb;
    EXPECT_EQ(KivHct::solve(hct.hue, hct.chroma, hct.tone), c.argb) << std::hex << c.argb;
  }
}

TEST(KivHct, OutOfGamutRequestsGiveTheMostChromaticColourOfThatHueAndTone) {
  // Greys and the ends of the tone scale ignore the chroma.
  EXPECT_EQ(KivHct::solve(120.0, 200.0, 0.0), 0xFF000000u);
  EXPECT_EQ(KivHct::solve(120.0, 200.0, 100.0), 0xFFFFFFFFu);
  // With no chroma the hue has no effect, so the result must equal the grey computed from the tone
  // alone.
  EXPECT_EQ(KivHct::solve(42.0, 0.0, 50.0), kivArgbFromLstar(50.0));
  for (double hue : {0.0, 27.0, 142.0, 209.0, 282.0, 330.0}) {
    // A chroma of 500 is beyond reach for each of these pairs, so the solver has to give up chroma
    // while holding tone and hue.
    for (double tone : {10.0, 30.0, 50.0, 70.0, 90.0}) {
      const KivHct reached = KivHct::fromArgb(KivHct::solve(hue, 500.0, tone));
      EXPECT_NEAR(reached.tone, tone, 1.0) << hue << " " << tone;
      EXPECT_LT(reached.chroma, 500.0);
      // Hue holds within what 8-bit channels allow.
      const double delta = std::fabs(std::remainder(reached.hue - hue, 360.0));
      // The difference is taken around the circle: for a requested hue of 0, a reached 359.5
      // counts as 0.5 and not 359.5.
      EXPECT_LT(delta, 3.0) << hue << " " << tone;
    }
  }
}

TEST(KivTonalPalette, GivesTheReferenceTonesOfBlue) {
  const KivHct blue = KivHct::fromArgb(0xFF0000FF);
  // The palette keeps blue's hue and chroma and varies the tone. Pure blue has a tone of about
  // 32.3, between the steps 30 and 40, so it does not appear in the list itself.
  const KivTonalPalette palette(blue.hue, blue.chroma);
  const std::vector<std::pair<int, std::uint32_t>> tones = {
      {100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF}, {80, 0xFFBEC2FF},
      {70, 0xFF9DA3FF},  {60, 0xFF7C84FF}, {50, 0xFF5A64FF}, {40, 0xFF343DFF},
      {30, 0xFF0000EF},  {20, 0xFF0001AC}, {10, 0xFF00006E}, {0, 0xFF000000},
  };
  for (const auto& [tone, argb] : tones) {
    EXPECT_EQ(palette.tone(tone), argb)
        << "tone " << tone << " gave " << std::hex << palette.tone(tone);
  }
}

// Reference roles of the design system's published scheme values for the
// toolkit's baseline seed and for pure blue.
TEST(KivColorScheme, SeedsGiveTheReferenceSchemes) {
  // Holds a pointer to a member, so one table can name the role to read from both the light and
  // the dark scheme.
  struct Case {
    const char* role;
    std::uint32_t seed;
    std::uint32_t KivColorScheme::*member;
    std::uint32_t light;
    std::uint32_t dark;
  };
  // The blue rows tie in with the palette test: the light primary 0xFF343DFF is tone 40 and the
  // dark one 0xFFBEC2FF is tone 80, while inversePrimary swaps the two. The container uses tone 90
  // in light and 30 in dark.
  const std::vector<Case> cases = {
      {"primary", kKivBaselineSeed, &KivColorScheme::primary, 0xFF6750A4, 0xFFCFBCFF},
      {"secondary", kKivBaselineSeed, &KivColorScheme::secondary, 0xFF625B71, 0xFFCBC2DB},
      {"tertiary", kKivBaselineSeed, &KivColorScheme::tertiary, 0xFF7E5260, 0xFFEFB8C8},
      {"surface", kKivBaselineSeed, &KivColorScheme::surface, 0xFFFFFBFF, 0xFF1C1B1E},
      {"onSurface", kKivBaselineSeed, &KivColorScheme::onSurface, 0xFF1C1B1E, 0xFFE6E1E6},
      {"error", kKivBaselineSeed, &KivColorScheme::error, 0xFFBA1A1A, 0xFFFFB4AB},
      {"errorContainer", kKivBaselineSeed, &KivColorScheme::errorContainer, 0xFFFFDAD6, 0xFF93000A},
      {"onError", kKivBaselineSeed, &KivColorScheme::onError, 0xFFFFFFFF, 0xFF690005},
      {"primary", 0xFF0000FF, &KivColorScheme::primary, 0xFF343DFF, 0xFFBEC2FF},
      {"primaryContainer", 0xFF0000FF, &KivColorScheme::primaryContainer, 0xFFE0E0FF, 0xFF0000EF},
      {"inversePrimary", 0xFF0000FF, &KivColorScheme::inversePrimary, 0xFFBEC2FF, 0xFF343DFF},
  };
  for (const Case& c : cases) {
    const KivColorScheme light = KivColorScheme::fromSeed(c.seed, KivBrightness::light);
    const KivColorScheme dark = KivColorScheme::fromSeed(c.seed, KivBrightness::dark);
    // Member access binds tighter than .*, so this reads the role that c.member points to within
    // the light scheme.
    EXPECT_EQ(light.*c.member, c.light) << c.role << " " << std::hex << light.*c.member;
    EXPECT_EQ(dark.*c.member, c.dark) << c.role << " " << std::hex << dark.*c.member;
  }
}

}  // namespace
