/*
 * Checks how the mode is loaded, toggled and stored, and how the style sheet follows it with and
 * without animation. Each test gets its own preferences folder and a task queue it runs by hand,
 * so it can look at the state between a switch and its application. The animated tests also choose
 * the time of each frame, which makes the expected mix of the two themes exact.
 */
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
#include "pkg_themes/kiv_theme_lerp.h"

namespace fs = std::filesystem;

namespace {

// A preferences store in a fresh folder, registered for the test.
class DarkModeTest : public ::testing::Test {
 protected:
  DarkModeTest() {
    // mkdtemp writes the unique folder name over the six X characters in place, so it needs a
    // mutable string.
    std::string pattern = (fs::temp_directory_path() / "dark_mode_XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    store_ = std::make_shared<KivPreferencesStore>(folder_ / "preferences.json");
    KivPreferences::registerStore(store_);
  }
  ~DarkModeTest() override {
    // The store is unregistered before its folder goes, so the registration does not outlast the
    // test.
    KivPreferences::registerStore(nullptr);
    fs::remove_all(folder_);
  }
  std::optional<std::string> stored() const { return store_->getString("theme.mode"); }

  KivManualTaskQueue tasks;
  // Declared after the queue, so the scope ends first, while the queue it refers to still exists.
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
  // The cases share one store and run in this order. The case without a stored text must stay
  // first, because the later ones leave a mode behind.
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
    // Added before the load, so a toggle made by the load is counted.
    model.addListener([&] { ++notified; });
    model.load();
    EXPECT_EQ(model.mode(), c.mode) << name;
    EXPECT_EQ(notified, c.notifications) << name;
    EXPECT_EQ(stored(), c.storedAfter) << name;
  }
}

TEST_F(DarkModeTest, AStoredTextThatNamesNoModeFailsTheLoadAndKeepsLight) {
  // Names are compared exactly, so the capital letter makes this text unknown. The load throws
  // before it reaches the toggle, which is why the mode stays light.
  KivPreferences::set("theme.mode", "Dark");
  KivDarkModeModel model;
  EXPECT_THROW(model.load(), std::invalid_argument);
  EXPECT_EQ(model.mode(), KivThemeMode::light);
}

TEST_F(DarkModeTest, TogglingFlipsStoresAndNotifiesEvenWhenTheStoreFails) {
  KivDarkModeModel model;
  std::vector<KivThemeMode> heard;
  // Reads the mode inside the notification, which shows that it is changed before listeners are
  // told.
  model.addListener([&] { heard.push_back(model.mode()); });
  model.toggleMode();
  EXPECT_EQ(stored(), "dark");
  model.toggleMode();
  EXPECT_EQ(stored(), "light");

  // With no store registered the write fails. The toggle must log that once at the severe level
  // and still flip the mode and notify.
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
  // If both themes gave the same CSS, the sheet would skip the second apply and the comparisons
  // below would prove nothing.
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
    // The mode goes from dark to light to dark, and two updates wait in the queue. Both then find
    // the target they already have and return without applying.
    model.toggleMode();
    tasks.runAll();
    EXPECT_EQ(applied.size(), 2u);

    // This queues an update to light that is still waiting when the sheet is destroyed at the end
    // of the block.
    model.toggleMode();
  }
  // The sheet ended before its update ran.
  tasks.runAll();
  EXPECT_EQ(applied.size(), 2u);

  // The model starts in the system mode, so the sheet's first update already asks the callback and
  // applies the dark theme without a toggle.
  KivDarkModeModel system(KivThemeMode::system);
  applied.clear();
  KivThemeStyleSheet followsSystem(
      themes, system, [&] { return systemDark; },
      [&](const std::string& css) { applied.push_back(css); });
  EXPECT_EQ(applied, std::vector<std::string>{dark});
  // Compares addresses, because the sheet hands out the theme model's own object and not a copy.
  EXPECT_EQ(&followsSystem.theme(), &themes.dark());
}

TEST_F(DarkModeTest, TheStyleSheetTellsItsListenersOnceTheNewThemeIsApplied) {
  KivThemeModel themes;
  KivDarkModeModel model;
  std::string applied;
  KivThemeStyleSheet sheet(
      themes, model, [] { return false; }, [&](const std::string& css) { applied = css; });
  // Held across the switch, to check that the sheet changes this object's content and does not
  // replace the object.
  const std::shared_ptr<KivThemeData> current = sheet.current();
  EXPECT_EQ(*current, themes.light());
  std::vector<std::pair<KivBrightness, std::string>> heard;
  // Records the theme and the CSS at the moment of the notification. Were listeners told before
  // either was updated, the recorded pair would still hold light values.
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

// The screen's frames, stepped by the test: at most one series runs at a
// time, and it is gone once its tick said stop or its handle was destroyed.
class TestFrames {
 public:
  // The returned function refers to this object, so the object must be declared before the sheet
  // that uses it and so outlive it.
  KivThemeStyleSheet::Frames frames() {
    return [this](KivThemeStyleSheet::Tick tick) -> std::unique_ptr<KivThemeStyleSheet::Ticks> {
      // The sheet drops its old series before it asks for a new one. In the other order, the old
      // handle's destructor would clear the tick stored here.
      tick_ = std::move(tick);
      return std::make_unique<Series>(*this);
    };
  }
  bool running() const { return static_cast<bool>(tick_); }
  // One frame at `at` milliseconds of the screen's clock.
  void frame(int at) {
    ASSERT_TRUE(running()) << "no frame was asked for";
    // A finished series is cleared here because the sheet may still hold its handle, and running
    // must be false all the same.
    if (!tick_(std::chrono::milliseconds(at))) tick_ = nullptr;
  }

 private:
  struct Series : KivThemeStyleSheet::Ticks {
    explicit Series(TestFrames& frames) : frames(frames) {}
    ~Series() override { frames.tick_ = nullptr; }
    TestFrames& frames;
  };
  KivThemeStyleSheet::Tick tick_;
};

TEST_F(DarkModeTest, ASwitchMovesTheColoursLinearlyOverTwoHundredMillisecondsAndStops) {
  KivThemeModel themes;
  KivDarkModeModel model;
  TestFrames frames;
  std::vector<std::string> applied;
  int told = 0;
  KivThemeStyleSheet sheet(
      themes, model, [] { return false; }, [&](const std::string& css) { applied.push_back(css); },
      {}, frames.frames());
  // Added after construction, so the first apply of the light theme is not counted.
  sheet.addListener([&] { ++told; });
  const std::shared_ptr<KivThemeData> shown = sheet.current();
  EXPECT_EQ(applied, std::vector<std::string>{kivThemeCss(themes.light())}) << "no change at start";
  EXPECT_FALSE(frames.running());

  model.toggleMode();
  tasks.runAll();
  ASSERT_TRUE(frames.running());
  EXPECT_EQ(*shown, themes.light()) << "nothing moves before the first frame";

  frames.frame(1000);  // the change starts with its first frame
  EXPECT_EQ(*shown, themes.light());
  EXPECT_EQ(applied.size(), 1u) << "the start is what is shown already";

  // The change began at 1000, so 100 of its 200 milliseconds have passed and the theme lies at
  // 0.5.
  frames.frame(1100);
  const KivThemeData half = kivLerpTheme(themes.light(), themes.dark(), 0.5);
  EXPECT_EQ(*shown, half);
  // The literal colours check the interpolation itself, which a comparison with another result of
  // kivLerpTheme could not do.
  EXPECT_EQ(shown->scaffoldBackground, KivColor(0xFF808080));
  EXPECT_EQ(shown->colorScheme.primary, 0xFF25537Eu);
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied.back(), kivThemeCss(half));
  // The frame at 1000 gave the theme already shown, so it told nobody and this is the first
  // notification.
  EXPECT_EQ(told, 1) << "parts that draw in code follow every step";
  EXPECT_TRUE(frames.running());

  // At exactly 200 milliseconds the share reaches 1, so the dark theme itself is applied and the
  // tick returns false.
  frames.frame(1200);
  EXPECT_EQ(*shown, themes.dark());
  EXPECT_EQ(applied.back(), kivThemeCss(themes.dark()));
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(frames.running()) << "the frames stop with the end";
}

TEST_F(DarkModeTest, ASwitchDuringAChangeStartsFromTheColoursShown) {
  KivThemeModel themes;
  KivDarkModeModel model;
  TestFrames frames;
  std::string applied;
  KivThemeStyleSheet sheet(
      themes, model, [] { return false; }, [&](const std::string& css) { applied = css; }, {},
      frames.frames());
  const std::shared_ptr<KivThemeData> shown = sheet.current();
  model.toggleMode();
  tasks.runAll();
  // A frame time of zero is a valid start. The start is held as an optional, so zero is not
  // mistaken for a change that has not begun.
  frames.frame(0);
  frames.frame(50);
  // A copy, since the next steps overwrite the shown object. At 50 of 200 milliseconds it lies at
  // 0.25.
  const KivThemeData quarter = *shown;
  EXPECT_EQ(quarter, kivLerpTheme(themes.light(), themes.dark(), 0.25));

  model.toggleMode();  // back to light, a quarter of the way to dark
  tasks.runAll();
  ASSERT_TRUE(frames.running());
  // The second switch cleared the start time, so 60 becomes the new start with a share of 0.
  // Counted from the first start it would be 0.3 and the colours would jump.
  frames.frame(60);
  EXPECT_EQ(*shown, quarter) << "no jump back to dark or light";
  // 160 less 60 is 100 milliseconds, half of the way from the quarter theme back to light.
  frames.frame(160);
  EXPECT_EQ(*shown, kivLerpTheme(quarter, themes.light(), 0.5));
  // The second change takes the full 200 milliseconds although only a quarter of the way had to be
  // undone.
  frames.frame(260);
  EXPECT_EQ(*shown, themes.light());
  EXPECT_EQ(applied, kivThemeCss(themes.light()));
  EXPECT_FALSE(frames.running());
}

TEST_F(DarkModeTest, TheChangeEndsWithTheSheetOrAtOnceWithoutFrames) {
  KivThemeModel themes;
  KivDarkModeModel model;
  TestFrames frames;
  {
    KivThemeStyleSheet sheet(
        themes, model, [] { return false; }, [](const std::string&) {}, {}, frames.frames());
    model.toggleMode();
    tasks.runAll();
    frames.frame(0);
    // Only 20 of 200 milliseconds have passed, so the series is still running when the sheet is
    // destroyed.
    frames.frame(20);
    ASSERT_TRUE(frames.running());
  }
  EXPECT_FALSE(frames.running()) << "no frame callback outlives the sheet";

  // A screen without a frame clock gives no frames: the switch is immediate.
  std::string applied;
  // The toggle in the block above left the model dark, so this sheet starts with the dark theme
  // and the next toggle leads to light.
  KivThemeStyleSheet sheet(
      themes, model, [] { return false; }, [&](const std::string& css) { applied = css; }, {},
      [](KivThemeStyleSheet::Tick) { return std::unique_ptr<KivThemeStyleSheet::Ticks>(); });
  EXPECT_EQ(applied, kivThemeCss(themes.dark()));
  model.toggleMode();
  tasks.runAll();
  EXPECT_EQ(*sheet.current(), themes.light());
  EXPECT_EQ(applied, kivThemeCss(themes.light()));
}

}  // namespace
