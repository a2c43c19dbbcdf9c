/*
 * Checks scrolling, the button that leads back to the top, and the two animations in real windows.
 * Scroll tests read and set the vertical adjustment of the container's view, and because layout
 * and scrolling finish in the main loop they wait with pumpUntil() for a condition. Animation
 * tests watch a progress value grow while the widget is shown. Dragging is done with the real
 * pointer.
 */
#include <gtest/gtest.h>

#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>

#include <cstdlib>
#include <string>

#include "ferrowin_test/gtk_test.h"
#include "pkg_core/number_text.h"
#include "pkg_widgets/kiv_scroll_container.h"
#include "pkg_widgets/kiv_spinner.h"

namespace {

class KivScrollGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
  // A member of the fixture, so the timers outlive the containers that the test bodies make with
  // them.
  KivGlibTimers timers;
};

TEST_F(KivScrollGui, ScrollToBottomJumpsToTheEndOfContentAddedMeanwhile) {
  KivScrollContainer container(timers);
  Gtk::Box lines(Gtk::ORIENTATION_VERTICAL);
  container.setChild(lines);
  ferrowin_test::TestWindow window(container, 300, 200);
  EXPECT_EQ(container.view().property_vscrollbar_policy().get_value(), Gtk::POLICY_ALWAYS);
  // Called while the box is still empty, so jumping to the end as it is now would leave the view
  // at the top; the end has to be worked out after the new lines have been laid out.
  container.doScrollToBottom();
  for (int i = 0; i < 80; ++i)
    lines.pack_start(*Gtk::make_managed<Gtk::Label>("regel"), false, false);
  lines.show_all();
  auto adjustment = container.view().get_vadjustment();
  ASSERT_TRUE(ferrowin_test::pumpUntil(
      [&] { return adjustment->get_upper() > 1000 && adjustment->get_value() > 0; },
      std::chrono::seconds(2)));
  // The largest value an adjustment can take is its upper bound less one page: with 1400 and a
  // page of 200 that is 1200.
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
  // Going from 2000 to 1700 is 300 back up, more than the 200 needed, and still farther than 500
  // from the top.
  adjustment->set_value(1700);
  EXPECT_TRUE(container.promptShown());
  ferrowin_test::pump(std::chrono::milliseconds(600));
  EXPECT_EQ(ferrowin_test::accessibleName(container.promptButton()), "Scroll to top");
  ferrowin_test::click(container.promptButton());
  // The prompt goes at the click itself, while the view may take longer to arrive, hence the wait
  // below.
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
  // The animation has to move on from a value it already reached; a single step at the start would
  // pass the wait above but not this one.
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

TEST_F(KivScrollGui, TetrisAnimationShowsAPieceFromItsFirstFrame) {
  KivTetrisAnimation animation;
  ferrowin_test::TestWindow window(animation);
  // Makes sure the snapshot is of the start of the loop; on a slow start a later frame could show
  // a piece and hide a blank beginning.
  ASSERT_LT(animation.phase(), 0.05) << "its first frames";
  const auto image = ferrowin_test::snapshot(animation);
  int drawn = 0;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      // A pixel takes four bytes, the last of them its alpha on a little-endian machine. Rows are
      // stride bytes apart, which can be more than four times the width. With a stride of 400, the
      // pixel at x 2, y 1 has its alpha at 400 + 8 + 3 = 411.
      if (image->get_data()[y * image->get_stride() + x * 4 + 3] != 0) ++drawn;
    }
  }
  EXPECT_GT(drawn, 4 * 10 * 10) << "the first frame shows no piece: a blank page";
}

// Drags with the real pointer (through the X server's test extension) from
// one point of the widget to another, the button held.
void pointerDrag(Gtk::Widget& widget, int fromX, int fromY, int toX, int toY) {
  int originX = 0;
  int originY = 0;
  widget.get_window()->get_origin(originX, originY);
  Gtk::Allocation at = widget.get_allocation();
  // The container may draw in a window that starts elsewhere, so its offset is added to get screen
  // coordinates.
  originX += at.get_x();
  originY += at.get_y();
  // Not --sync: a move to where the pointer already is would wait in vain.
  std::string command = "xdotool mousemove " + intToText(originX + fromX) + " " +
                        intToText(originY + fromY) + " sleep 0.1 mousedown 1";
  // Small moves make it a drag instead of one jump. Multiplying before dividing keeps the integer
  // steps even and the end exact: from 250 to 100, step 3 is at 250 - 56 = 194 and step 8 at 100.
  for (int step = 1; step <= 8; ++step) {
    command += " mousemove " + intToText(originX + fromX + (toX - fromX) * step / 8) + " " +
               intToText(originY + fromY + (toY - fromY) * step / 8) + " sleep 0.03";
  }
  command += " mouseup 1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ferrowin_test::pump(std::chrono::milliseconds(200));
}

TEST_F(KivScrollGui, DraggingWithTheMouseScrollsAndAClickStaysAClick) {
  KivScrollContainer container(timers);
  Gtk::Box lines(Gtk::ORIENTATION_VERTICAL);
  for (int i = 0; i < 60; ++i) lines.pack_start(*Gtk::make_managed<Gtk::Label>("regel"));
  int clicks = 0;
  Gtk::Button button("knop");
  button.signal_clicked().connect([&] { ++clicks; });
  lines.pack_start(button, false, false);
  container.setChild(lines);
  ferrowin_test::TestWindow window(container, 400, 300);
  auto adjustment = container.view().get_vadjustment();
  // The lines must be laid out first, or there would be no range to scroll through.
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return adjustment->get_upper() > 600; }));
  // From the top (the focused button at the end drew the view down).
  adjustment->set_value(0);
  ferrowin_test::pump();

  // Up by 150 pixels over the lines: the content follows the pointer.
  pointerDrag(container, 100, 250, 100, 100);
  // The pointer went up 150, so the value rises by about as much; the margin leaves room for the
  // distance needed to recognise a drag.
  EXPECT_NEAR(adjustment->get_value(), 150, 10);
  // And back down a little.
  pointerDrag(container, 100, 100, 100, 160);
  // Down by 60 from about 150.
  EXPECT_NEAR(adjustment->get_value(), 90, 10);

  // Every kind of pointer but the stylus drag-scrolls.
  EXPECT_TRUE(KivCustomScrollBehavior::dragsScroll(GDK_SOURCE_MOUSE));
  EXPECT_TRUE(KivCustomScrollBehavior::dragsScroll(GDK_SOURCE_TOUCHPAD));
  EXPECT_TRUE(KivCustomScrollBehavior::dragsScroll(GDK_SOURCE_TOUCHSCREEN));
  EXPECT_FALSE(KivCustomScrollBehavior::dragsScroll(GDK_SOURCE_PEN));

  // A click on a button inside is the button's.
  adjustment->set_value(adjustment->get_upper());
  ferrowin_test::pump();
  int x = 0;
  int y = 0;
  // pointerDrag() takes positions relative to the container, while the button's centre is known
  // relative to the button.
  button.translate_coordinates(container, button.get_allocated_width() / 2,
                               button.get_allocated_height() / 2, x, y);
  const double before = adjustment->get_value();
  // Only the last of the eight steps moves, and by one pixel. That is too little for a drag, so
  // the button gets its click and the view stays put.
  pointerDrag(container, x, y, x + 1, y);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(adjustment->get_value(), before);
}

}  // namespace
