/*
 * Checks that initRunnerLicence registers exactly one entry, for the package of the build version,
 * and that its first line carries the year of the build.
 */
#include "pkg_simple_runner/runner_licence.h"

#include <gtest/gtest.h>

namespace {

TEST(RunnerLicence, TheNoticeOfRightsNamesThePackageAndTheYearOfTheBuild) {
  struct Case {
    KivBuildVersion version;
    std::string package;
    std::string firstLine;
  };
  for (const auto& [version, package, firstLine] : std::vector<Case>{
           // Also when the program runs in a later year.
           {{"pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 7", "Version 2.3.4"},
            "pellmoor",
            "\u00A9 2026 Vantorel. All rights reserved."},
           {KivBuildVersion::defaultRecord(), "unknown",
            "\u00A9 1970 Vantorel. All rights reserved."},
       }) {
    // A fresh registry for each case, so the size of 1 counts this call alone.
    ui_engine::LicenceRegistry registry;
    initRunnerLicence(version, registry);
    const auto entries = registry.entries();
    ASSERT_EQ(entries.size(), 1u) << version.build();
    EXPECT_EQ(entries[0].packages, std::vector<std::string>{package});
    // Compares the text up to the first line break; without a break find gives npos and substr
    // takes the whole text.
    EXPECT_EQ(entries[0].text.substr(0, entries[0].text.find('\n')), firstLine);
    EXPECT_EQ(entries[0], noticeOfRights(version));
  }
}

}  // namespace
