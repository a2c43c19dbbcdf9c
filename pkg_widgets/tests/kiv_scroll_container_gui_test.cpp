#include <gtest/gtest.h>

#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_widgets/kiv_scroll_container.h"
#include "pkg_widgets/kiv_spinner.h"

namespace {

class KivScrollGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
  KivGlibTimers timers;
};

TEST_F(KivScrollGui, ScrollToBottomJumpsToTheEndOfContentAddedMeanwhile) {
  KivScrollContainer container(timers);
  Gtk::Box lines(Gtk::ORIENTATION_VERTICAL);
  container.setChild(lines);
  ferrowin_test::TestWindow window(container, 300, 200);
  EXPECT_EQ(container.view().property_vscrollbar_policy().get_value(), Gtk::POLICY_ALWAYS);
  container.doScrollToBottom();
  for (int i = 0; i < 80; ++i)
    lines.pack_start(*Gtk::make_managed<Gtk::Label>("regel"), false, false);
  lines.show_all();
  auto adjustment = container.view().get_vadjustment();
  ASSERT_TRUE(ferrowin_test::pumpUntil(
      [&] { return adjustment->get_upper() > 1000 && adjustment->get_value() > 0; },
      std::chrono::seconds(2)));
  EXPECT_NEAR(adjustment->get_value(), adjustment->get_upper() - adjustment->get_page_size(), 1);
}

TEST_F(KivScrollGui, PromptAppearsOnTheWayBackAndTakesTheViewToTheTop) {
  KivScrollContainer container(timers);
  Gtk::Box lines(Gtk::ORIENTATION_VERTICAL);
  for (int i = 0; i < 200; ++i)
    lines.pack_start(*Gtk::make_managed<Gtk::Label>("regel"), false, false);
  container.setChild(lines);
  ferrowin_test::TestWindow window(container, 300, 200);
  auto adjustment = container.view().get_vadjustment();
  adjustment->set_value(2000);
  adjustment->set_value(1700);
  EXPECT_TRUE(container.promptShown());
  ferrowin_test::pump(std::chrono::milliseconds(600));
  EXPECT_EQ(ferrowin_test::accessibleName(container.promptButton()), "Naar boven");
  ferrowin_test::click(container.promptButton());
  EXPECT_FALSE(container.promptShown());
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return adjustment->get_value() == 0; },
                                       std::chrono::seconds(2)));
}

TEST_F(KivScrollGui, SpinnerKeepsTurningWhileShown) {
  KivProcessingAnimation spinner(KivColor(0xFF6750A4), 100);
  ferrowin_test::TestWindow window(spinner);
  EXPECT_EQ(spinner.get_allocated_width(), 100);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return spinner.turn() > 0; }));
  const double first = spinner.turn();
  EXPECT_TRUE(ferrowin_test::pumpUntil([&] { return spinner.turn() > first; }));
  EXPECT_EQ(ferrowin_test::accessibleRole(spinner), ATK_ROLE_ANIMATION);
}

TEST_F(KivScrollGui, TetrisAnimationLoopsWhileShown) {
  KivTetrisAnimation animation;
  ferrowin_test::TestWindow window(animation);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return animation.phase() > 0; }));
  const double first = animation.phase();
  EXPECT_TRUE(ferrowin_test::pumpUntil([&] { return animation.phase() > first; }));
  EXPECT_EQ(ferrowin_test::accessibleRole(animation), ATK_ROLE_ANIMATION);
}

}  // namespace
