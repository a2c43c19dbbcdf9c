/*
 * Lays out a scaffold, its app bar and the bar's actions in test windows and checks sizes,
 * positions, rebuild counts and which parts of a button are shown. The fixture starts GTK before
 * each of its tests; the divider colour test creates no widgets and so stands outside it.
 */
#include <gtest/gtest.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_application_scaffold/kiv_scaffold.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

class KivScaffoldGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
};

TEST_F(KivScaffoldGui, AppBarOnTopOfTheBodyAndRebuiltOnceAfterNotifications) {
  // Locals are destroyed in reverse order, so the window goes before the widgets it shows, and the
  // model outlives the scaffold that was given it.
  KivScaffoldModel model;
  Gtk::Label title("Pellmoor");
  KivAppBar bar(title);
  Gtk::Label body("inhoud");
  KivScaffold scaffold(model, bar, body);
  ferrowin_test::TestWindow window(scaffold, 600, 400);
  EXPECT_EQ(bar.get_allocated_height(), KivAppBar::kHeight);
  int x = 0, y = 0;
  body.translate_coordinates(scaffold, 0, 0, x, y);
  EXPECT_GE(y, KivAppBar::kHeight) << "the body starts below the bar";
  // Taken once the window is up, so that builds made while showing it do not count.
  const int before = scaffold.builds();
  model.notifyListeners();
  model.notifyListeners();
  // A notification must not rebuild on the spot: the rebuild waits for the main loop, where both
  // notifications share one.
  EXPECT_EQ(scaffold.builds(), before);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return scaffold.builds() == before + 1; }));
  // pumpUntil stops as soon as the count is reached; one more pump lets a wrongly queued second
  // rebuild show itself.
  ferrowin_test::pump();
  EXPECT_EQ(scaffold.builds(), before + 1);
}

TEST_F(KivScaffoldGui, ActionsShowIconAndCaptionWhateverTheThemeSays) {
  // The window's theme hides icons beside captions; the bar's actions do not.
  KivButtonThemeExtension hiding;
  hiding.filledButtonShowsIcon = false;
  hiding.iconButtonShowsIcon = false;
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  kivOverrideButtonExtension(page, hiding);
  Gtk::Label title("Pellmoor");
  auto* inBar = Gtk::make_managed<KivIconButton>(KivIconButton::Fields{
      .icon = KivIcons::bugReport, .label = [] { return std::string("Feedback"); }});
  KivAppBarActionsDivider divider;
  KivAppBar bar(title, {inBar, &divider});
  // Built from the same fields as inBar, so only its place outside the bar can explain a different
  // result.
  KivIconButton outside(
      {.icon = KivIcons::bugReport, .label = [] { return std::string("Feedback"); }});
  page.pack_start(bar, false, false);
  page.pack_start(outside, false, false);
  ferrowin_test::TestWindow window(page, 600, 200);
  EXPECT_NE(inBar->shownIcon(), nullptr);
  EXPECT_NE(inBar->shownCaption(), nullptr);
  EXPECT_EQ(outside.shownIcon(), nullptr);
  EXPECT_EQ(divider.get_allocated_width(), 20);
}

TEST(KivActionsDivider, IsBlackOrWhiteInADarkTheme) {
  KivThemeData light;
  light.dividerColor = KivColor(0x64BDBDBD);
  // A copy of light, so the brightness set next is the only difference.
  KivThemeData dark = light;
  dark.colorScheme.brightness = KivBrightness::dark;
  EXPECT_EQ(kivActionsDividerColor(nullptr), KivColor(0x64BDBDBD));
  EXPECT_EQ(kivActionsDividerColor(&light), KivColor(0x64BDBDBD));
  const KivColor inDark = kivActionsDividerColor(&dark);
  EXPECT_TRUE(inDark == kKivBlack || inDark == kKivWhite);
}

}  // namespace
