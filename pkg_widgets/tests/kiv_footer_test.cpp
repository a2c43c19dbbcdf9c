/*
 * Checks the footer's build line and blinking colour, and the Dutch and English widget texts, by
 * calling functions with fixed values, so no toolkit has to be started.
 */
#include <gtest/gtest.h>

#include "pkg_widgets/kiv_footer.h"
#include "pkg_widgets/pkg_widgets_text.h"

namespace {

TEST(KivBuildLine, JoinsTheRecordsTextsWithBullets) {
  // The record's first text, here "pellmoor", is left out of the line.
  EXPECT_EQ(kivBuildLine(KivBuildVersion("pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 7",
                                         "Version 2.3.4")),
            "Build 2026-09-29 - 01:16:27 \u2022 Revision 7 \u2022 Version 2.3.4");
  EXPECT_EQ(kivBuildLine(KivBuildVersion::defaultRecord()),
            "Build 1970-01-01 - 00:00:00 \u2022 Revision 0 \u2022 Version 0.0.0");
}

TEST(KivBlinkColor, RunsToTheEndColourAndBackEachDuration) {
  const KivColor grey{0xFF9E9E9E};
  const KivColor red{0xFFED2E1C};
  // A full blink takes two durations, so at 1000 ms the colour is grey again. At 250 and 750 ms it
  // is halfway: the red channel runs from 0x9E (158) to 0xED (237), and the middle, 197.5, rounds
  // up to 198, 0xC6.
  const std::chrono::milliseconds d(500);
  const struct {
    int ms;
    KivColor colour;
  } cases[] = {{0, grey},
               {500, red},
               {1000, grey},
               {1500, red},
               {250, KivColor(0xFFC6665D)},
               {750, KivColor(0xFFC6665D)}};
  for (const auto& c : cases) {
    EXPECT_EQ(kivBlinkColor(grey, red, std::chrono::milliseconds(c.ms), d), c.colour) << c.ms;
  }
}

TEST(PkgWidgetsText, DutchAndEnglishOnly) {
  EXPECT_EQ(PkgWidgetsText::load("nl").aboutTooltip("Pellmoor"), "Over Pellmoor");
  EXPECT_EQ(PkgWidgetsText::load("en").aboutTooltip("Pellmoor"), "About Pellmoor");
  EXPECT_EQ(PkgWidgetsText::load("nl").clear(), "Wissen");
  EXPECT_EQ(PkgWidgetsText::load("en").clear(), "Clear");
  EXPECT_EQ(PkgWidgetsText::load("nl").versionInformationFailed(),
            "Kan versie informatie niet ophalen");
  EXPECT_EQ(PkgWidgetsText::load("en").versionInformationFailed(), "Could not fetch version info");
  EXPECT_TRUE(PkgWidgetsText::isSupported("nl"));
  EXPECT_FALSE(PkgWidgetsText::isSupported("de"));
  // An unsupported language throws; there is no fallback to English.
  EXPECT_THROW(PkgWidgetsText::load("de"), std::invalid_argument);
}

}  // namespace
