/*
 * Exercises the store directly and through the registered access, on a file in a scratch folder.
 * The fixture names the file but does not create it or its folder, so tests that need given
 * content write it first.
 */
#include "pkg_core_ui/kiv_preferences.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "scratch.h"

namespace fs = std::filesystem;

class KivPreferencesTest : public ::testing::Test {
 protected:
  // The registration outlives a test, so it is cleared here; the test without a store depends on
  // that.
  void TearDown() override { KivPreferences::registerStore(nullptr); }
  ScratchFolder folder;
  // Built from `folder`, which therefore has to be declared before it.
  fs::path file = folder.path() / "prefs" / "preferences.json";
};

TEST_F(KivPreferencesTest, ValuesSurviveANewStoreAndOtherKeysStay) {
  KivPreferences::registerStore(std::make_shared<KivPreferencesStore>(file));
  // The file does not exist yet, which reads as an absent key and not as an error.
  EXPECT_EQ(KivPreferences::getString("userlocale"), std::nullopt);
  KivPreferences::set("userlocale", "en_US");
  KivPreferences::set("input.project.root", "/data/projecten/Tovik 2026/");
  // Replaces the first value; the key stored in between must survive this rewrite.
  KivPreferences::set("userlocale", "nl_NL");

  // Another client of the same file, as a restarted program has.
  KivPreferencesStore again(file);
  EXPECT_EQ(again.getString("userlocale"), "nl_NL");
  EXPECT_EQ(again.getString("input.project.root"), "/data/projecten/Tovik 2026/");
  EXPECT_EQ(again.getString("theme.mode"), std::nullopt);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KivPreferencesTest, UnreadableFileIsReportedAndNotOverwritten) {
  fs::create_directories(file.parent_path());
  // An object cut short, valid JSON of the wrong kind, and an empty file.
  for (const char* content : {"{\"userlocale\": \"en_US\"", "[\"userlocale\"]", ""}) {
    writeText(file, content);
    KivPreferencesStore store(file);
    try {
      store.getString("userlocale");
      ADD_FAILURE() << "no error for " << content;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
    // Writing must fail too, or the damaged content, which someone might still repair, would be
    // replaced by an object with a single key.
    EXPECT_THROW(store.setString("theme.mode", "dark"), std::runtime_error);
    EXPECT_EQ(readText(file), content);
  }
}

TEST_F(KivPreferencesTest, ValueThatIsNoTextCountsAsAbsent) {
  fs::create_directories(file.parent_path());
  writeText(file, R"({"theme.mode": 1, "userlocale": "en_US"})");
  KivPreferencesStore store(file);
  // The number is passed over without an error, and the other key stays readable.
  EXPECT_EQ(store.getString("theme.mode"), std::nullopt);
  EXPECT_EQ(store.getString("userlocale"), "en_US");
}

TEST_F(KivPreferencesTest, WithoutRegisteredStoreBothAccessesFail) {
  try {
    KivPreferences::getString("userlocale");
    ADD_FAILURE();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "No preferences store is registered.");
  }
  EXPECT_THROW(KivPreferences::set("userlocale", "nl_NL"), std::logic_error);
}

TEST_F(KivPreferencesTest, DefaultFileLiesBelowTheHomeFolder) {
  // HOME must be set here, since a path cannot be built from the null that getenv gives otherwise.
  EXPECT_EQ(KivPreferencesStore::defaultFile(),
            fs::path(getenv("HOME")) / ".config" / "ferrowin" / "preferences.json");
}
