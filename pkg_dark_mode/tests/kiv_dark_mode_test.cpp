#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_state_management/kiv_task_queue.h"
#include "pkg_themes/kiv_theme_css.h"

namespace fs = std::filesystem;

namespace {

// A preferences store in a fresh folder, registered for the test.
class DarkModeTest : public ::testing::Test {
 protected:
  DarkModeTest() {
    std::string pattern = (fs::temp_directory_path() / "dark_mode_XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    store_ = std::make_shared<KivPreferencesStore>(folder_ / "preferences.json");
    KivPreferences::registerStore(store_);
  }
  ~DarkModeTest() override {
    KivPreferences::registerStore(nullptr);
    fs::remove_all(folder_);
  }
  std::optional<std::string> stored() const { return store_->getString("theme.mode"); }

  KivManualTaskQueue tasks;
  KivTaskQueueScope taskScope{tasks};

 private:
  fs::path folder_;
  std::shared_ptr<KivPreferencesStore> store_;
};

TEST_F(DarkModeTest, LoadTakesOverTheStoredModeByTogglingOnce) {
  struct Case {
    std::optional<std::string> stored;
    KivThemeMode mode;
    int notifications;
    std::optional<std::string> storedAfter;
  };
  const std::vector<Case> cases = {
      {std::nullopt, KivThemeMode::light, 0, std::nullopt},
      {"light", KivThemeMode::light, 0, "light"},
      {"dark", KivThemeMode::dark, 1, "dark"},
      {"system", KivThemeMode::dark, 1, "dark"},
  };
  for (const Case& c : cases) {
    const std::string name = c.stored.value_or("nothing");
    if (c.stored) KivPreferences::set("theme.mode", *c.stored);
    KivDarkModeModel model;
    int notified = 0;
    model.addListener([&] { ++notified; });
    model.load();
    EXPECT_EQ(model.mode(), c.mode) << name;
    EXPECT_EQ(notified, c.notifications) << name;
    EXPECT_EQ(stored(), c.storedAfter) << name;
  }
}

TEST_F(DarkModeTest, AStoredTextThatNamesNoModeFailsTheLoadAndKeepsLight) {
  KivPreferences::set("theme.mode", "Dark");
  KivDarkModeModel model;
  EXPECT_THROW(model.load(), std::invalid_argument);
  EXPECT_EQ(model.mode(), KivThemeMode::light);
}

TEST_F(DarkModeTest, TogglingFlipsStoresAndNotifiesEvenWhenTheStoreFails) {
  KivDarkModeModel model;
  std::vector<KivThemeMode> heard;
  model.addListener([&] { heard.push_back(model.mode()); });
  model.toggleMode();
  EXPECT_EQ(stored(), "dark");
  model.toggleMode();
  EXPECT_EQ(stored(), "light");

  KivPreferences::registerStore(nullptr);
  std::vector<std::string> severe;
  LogSubscription subscription = Logger::get("KivDarkModeModel").listen([&](const LogRecord& r) {
    if (r.level == Level::SEVERE) severe.push_back(r.message);
  });
  model.toggleMode();
  EXPECT_EQ(heard, (std::vector<KivThemeMode>{KivThemeMode::dark, KivThemeMode::light,
                                              KivThemeMode::dark}));
  EXPECT_EQ(severe.size(), 1u);
}

TEST_F(DarkModeTest, TheStyleSheetFollowsTheModeAfterTheNotification) {
  KivThemeModel themes;
  KivDarkModeModel model;
  bool systemDark = true;
  std::vector<std::string> applied;
  const std::string light = kivThemeCss(themes.light());
  const std::string dark = kivThemeCss(themes.dark());
  ASSERT_NE(light, dark);
  {
    KivThemeStyleSheet sheet(
        themes, model, [&] { return systemDark; },
        [&](const std::string& css) { applied.push_back(css); });
    EXPECT_EQ(applied, std::vector<std::string>{light});

    model.toggleMode();
    EXPECT_EQ(applied.size(), 1u) << "applied inside the notification";
    tasks.runAll();
    EXPECT_EQ(applied, (std::vector<std::string>{light, dark}));

    // Back and forth before the queue runs: nothing to change.
    model.toggleMode();
    model.toggleMode();
    tasks.runAll();
    EXPECT_EQ(applied.size(), 2u);

    model.toggleMode();
  }
  // The sheet ended before its update ran.
  tasks.runAll();
  EXPECT_EQ(applied.size(), 2u);

  KivDarkModeModel system(KivThemeMode::system);
  applied.clear();
  KivThemeStyleSheet followsSystem(
      themes, system, [&] { return systemDark; },
      [&](const std::string& css) { applied.push_back(css); });
  EXPECT_EQ(applied, std::vector<std::string>{dark});
  EXPECT_EQ(&followsSystem.theme(), &themes.dark());
}

TEST_F(DarkModeTest, TheStyleSheetTellsItsListenersOnceTheNewThemeIsApplied) {
  KivThemeModel themes;
  KivDarkModeModel model;
  std::string applied;
  KivThemeStyleSheet sheet(
      themes, model, [] { return false; }, [&](const std::string& css) { applied = css; });
  const std::shared_ptr<KivThemeData> current = sheet.current();
  EXPECT_EQ(*current, themes.light());
  std::vector<std::pair<KivBrightness, std::string>> heard;
  sheet.addListener([&] { heard.emplace_back(current->brightness, applied); });

  model.toggleMode();
  tasks.runAll();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, KivBrightness::dark) << "the provided theme is the new one";
  EXPECT_EQ(heard[0].second, kivThemeCss(themes.dark())) << "told after the sheet is applied";
  EXPECT_EQ(sheet.current(), current) << "one theme object for the sheet's life";

  model.toggleMode();
  model.toggleMode();
  tasks.runAll();
  EXPECT_EQ(heard.size(), 1u) << "no change, no news";
}

}  // namespace
