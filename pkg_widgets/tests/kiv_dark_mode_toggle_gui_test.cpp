/*
 * Clicks and key presses go through the real button, and each must change the model, the stored
 * preference or the icon shown. The icon and its accessible name stand for the mode a click would
 * switch to, not the current one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ferrowin_test/gtk_test.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_widgets/kiv_dark_mode_toggle.h"

namespace {

TEST(KivDarkModeToggleGui, ShowsTheOtherModesIconAndFlipsAndStoresTheMode) {
  ferrowin_test::initGtk();
  const auto file =
      std::filesystem::path(::testing::TempDir()) / "dark-mode-toggle" / "preferences.json";
  // Clears what an earlier run may have left, so no stored mode affects the start.
  std::filesystem::remove_all(file.parent_path());
  KivPreferences::registerStore(std::make_shared<KivPreferencesStore>(file));
  KivDarkModeModel model;
  KivDarkModeToggleButton toggle(model);
  ferrowin_test::TestWindow window(toggle);
  EXPECT_EQ(toggle.shownIcon(), KivIcons::darkMode);
  EXPECT_EQ(ferrowin_test::accessibleName(toggle.button()), "dark mode");
  ferrowin_test::click(toggle.button());
  EXPECT_EQ(model.mode(), KivThemeMode::dark);
  EXPECT_EQ(KivPreferences::getString("theme.mode"), std::optional<std::string>("dark"));
  // The model changes within the click, but the new icon may come only once the main loop has run,
  // so it is waited for.
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return toggle.shownIcon() == KivIcons::lightMode; }));
  EXPECT_EQ(ferrowin_test::accessibleName(toggle.button()), "light mode");
  ferrowin_test::pressKey(toggle.button(), GDK_KEY_space);
  EXPECT_EQ(model.mode(), KivThemeMode::light);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return toggle.shownIcon() == KivIcons::darkMode; }));
  // Every click flips it, each on the icon made after the one before.
  for (KivThemeMode expected : {KivThemeMode::dark, KivThemeMode::light, KivThemeMode::dark}) {
    ferrowin_test::click(toggle.button());
    EXPECT_EQ(model.mode(), expected);
    ASSERT_TRUE(ferrowin_test::pumpUntil([&] {
      return toggle.shownIcon() ==
             (expected == KivThemeMode::dark ? KivIcons::lightMode : KivIcons::darkMode);
    }));
  }
  // The store is shared by the whole process; it is taken out before its folder goes, so later
  // tests do not use it.
  KivPreferences::registerStore(nullptr);
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
