/*
 * Checks where the package server address comes from, and the year taken from a build text. The
 * fixture writes environment files at chosen levels of a small folder tree and runs the lookup
 * from the deepest one. It calls stringFromEnvironment directly, because kPackageServerUrl keeps
 * its first result for the thread and would hide later changes to the files.
 */
#include "pkg_core/kiv_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "pkg_core/kiv_build_version.h"
#include "test_folders.h"

namespace fs = std::filesystem;

namespace {

// A working folder three levels deep, with an environment file name that no
// folder above the temporary folder holds.
class EnvironmentFileTest : public ::testing::Test {
 protected:
  // The path and the file name are both derived from top_, which must therefore stay declared
  // before them: members are initialised in the order of their declaration.
  EnvironmentFileTest()
      : top_(),
        deep_(top_.path() / "a" / "b" / "c"),
        name_("ferrowin-test-" + top_.path().filename().string() + ".env") {
    fs::create_directories(deep_);
    fs::create_directories(top_.path() / "a" / "sibling");
  }

  std::string lookUp() {
    // The search begins in the working folder, so the lookup has to run from inside the deepest
    // one.
    WorkingFolder inside(deep_);
    return stringFromEnvironment(File(name_));
  }
  std::string at(const fs::path& folder) const { return (folder / name_).string(); }

  TemporaryFolder top_;
  fs::path deep_;
  std::string name_;
};

TEST_F(EnvironmentFileTest, WithoutAFileTheDefaultIsReturned) {
  // Neither source may count: the process variable is consulted only once a file has been found,
  // and a sibling folder does not lie on the way up.
  ScopedVariable variable("PUBLISH_TO", "https://process.example");
  writeText(at(top_.path() / "a" / "sibling"), "PUBLISH_TO=https://sibling.example");
  EXPECT_EQ(lookUp(), defaultPackageServerUrl());
}

TEST_F(EnvironmentFileTest, FindsTheFileInAFolderAbove) {
  writeText(at(top_.path() / "a"), "PUBLISH_TO=https://two-up.example\n");
  EXPECT_EQ(lookUp(), "https://two-up.example");
  // With files now at two levels, the nearer one must win.
  writeText(at(deep_), "PUBLISH_TO=https://here.example\n");
  EXPECT_EQ(lookUp(), "https://here.example");
}

TEST_F(EnvironmentFileTest, ReadsJsonObjects) {
  ScopedVariable variable("PUBLISH_TO", std::nullopt);
  // Once the key is present its value is final: an empty string stays empty, and null becomes the
  // text "null", with no fall back to the default.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"PUBLISH_TO": "https://json.example"})", "https://json.example"},
      {"  {\n  \"PUBLISH_TO\":   \"a  b\"\n}\n", "a b"},  // the text is trimmed as a whole
      {R"({"PUBLISH_TO": ""})", ""},
      {R"({"PUBLISH_TO": 5})", "5"},
      {R"({"PUBLISH_TO": null})", "null"},
  };
  for (const auto& [text, expected] : cases) {
    writeText(at(deep_), text);
    EXPECT_EQ(lookUp(), expected) << text;
  }
  // The outer braces alone select the JSON reader, so the error reaches the caller.
  writeText(at(deep_), "{not json}");
  EXPECT_THROW(lookUp(), nlohmann::json::parse_error);
}

TEST_F(EnvironmentFileTest, AJsonObjectWithoutTheKeyFallsBackToTheProcess) {
  // After the JSON branch finds no key, the same text goes through the line reader. It contains no
  // "=", so it defines nothing and the process variable decides.
  writeText(at(deep_), R"({"OTHER": "x"})");
  {
    ScopedVariable variable("PUBLISH_TO", "https://process.example");
    EXPECT_EQ(lookUp(), "https://process.example");
  }
  // An empty process variable counts as not set.
  ScopedVariable variable("PUBLISH_TO", "");
  EXPECT_EQ(lookUp(), defaultPackageServerUrl());
}

TEST_F(EnvironmentFileTest, ReadsKeyValueLines) {
  ScopedVariable variable("PUBLISH_TO", std::nullopt);
  ScopedVariable host("FERROWIN_TEST_HOST", "process-host.example");
  // A null expectation stands for the default address. The cases cover comments, earlier lines and
  // process variables as references, single quotes that block references, an undefined name that
  // becomes empty, and a later line that replaces an earlier one.
  const std::pair<const char*, const char*> cases[] = {
      {"PUBLISH_TO=", nullptr},
      {"# comment\nexport PUBLISH_TO=https://a.example # trailing\n", "https://a.example"},
      {"HOST=h.example\nPUBLISH_TO=https://${HOST}/x", "https://h.example/x"},
      {"PUBLISH_TO=\"https://$FERROWIN_TEST_HOST\"", "https://process-host.example"},
      {"PUBLISH_TO='https://$HOST'", "https://$HOST"},
      {"PUBLISH_TO=https://$UNDEFINED_NAME_X.example", "https://.example"},
      {"PUBLISH_TO=first\nPUBLISH_TO=second\r\n", "second"},
      {"NOT A DEFINITION\nPUBLISH_TO = spaced ", "spaced"},
  };
  for (const auto& [text, expected] : cases) {
    writeText(at(deep_), text);
    EXPECT_EQ(lookUp(), expected ? expected : defaultPackageServerUrl()) << text;
  }
}

TEST(KivBuildVersionTest, DefaultRecord) {
  const KivBuildVersion record = KivBuildVersion::defaultRecord();
  EXPECT_EQ(record.packageName(), "unknown");
  EXPECT_EQ(record.build(), "Build 1970-01-01 - 00:00:00");
  EXPECT_EQ(record.revision(), "Revision 0");
  EXPECT_EQ(record.version(), "Version 0.0.0");
}

TEST(KivBuildVersionTest, BuildYearIsTheYearOfTheBuildText) {
  struct Case {
    std::string build;
    std::string year;
  };
  // The cases include two blanks between the words, a date without month or day, and texts with
  // fewer than two words, which have no year.
  for (const auto& [build, year] : std::vector<Case>{
           {"Build 2026-09-29 - 01:16:27", "2026"},
           {KivBuildVersion::defaultRecord().build(), "1970"},
           {"Build  1999-01-01 - 00:00:00", "1999"},
           {"Build 2031", "2031"},
           {"Build", ""},
           {"", ""},
       }) {
    EXPECT_EQ(KivBuildVersion("p", build, "Revision 1", "Version 1.0.0").buildYear(), year)
        << build;
  }
}

TEST(KivEnvironmentTest, PackageServerUrlIsKeptPerThread) {
  const std::string& first = kPackageServerUrl();
  // Equal addresses show that the second call returns the stored string and not a new one.
  EXPECT_EQ(&kPackageServerUrl(), &first);
  EXPECT_FALSE(first.empty());
}

}  // namespace
