#include <gtest/gtest.h>

#include <cstring>

#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/test_output.h"
#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_widgets/kiv_log_viewer.h"

namespace {

using namespace std::chrono_literals;

class KivLogViewerGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
  KivManualClock clock;
  KivLogViewerStore store{clock};

  void addLines(int from, int to, ErrorSeverity severity = ErrorSeverity::info) {
    for (int i = from; i <= to; ++i)
      store.actions.add.call(KivLogInfo(severity, "regel " + intToText(i)));
  }
  void addLines(int count) { addLines(1, count); }

  // Waits until the viewer shows `message` as its last line.
  static bool showsLast(KivLogViewer& viewer, const std::string& message) {
    return ferrowin_test::pumpUntil([&] {
      const auto shown = viewer.shownLines();
      return !shown.empty() && shown.back().message == message;
    });
  }

  // Lets the viewer's scroll timer fire and the view settle.
  void settle() {
    ferrowin_test::pump();
    clock.advance(200ms);
    ferrowin_test::pump(100ms);
  }
};

// Whether the text line holding the buffer's `line`-th line from the end
// (0: the last) lies wholly inside the part of the log in sight.
bool inSight(Gtk::TextView& text, int fromEnd) {
  Gdk::Rectangle visible;
  text.get_visible_rect(visible);
  auto line =
      text.get_buffer()->get_iter_at_line(text.get_buffer()->get_line_count() - 1 - fromEnd);
  int y = 0;
  int height = 0;
  text.get_line_yrange(line, y, height);
  return height > 0 && y >= visible.get_y() && y + height <= visible.get_y() + visible.get_height();
}

TEST_F(KivLogViewerGui, ShowsTheMostRecentLinesUpToTheLimitOldestFirst) {
  const struct {
    double limit;
    std::vector<int> bursts;  // lines per frame
    std::size_t shown;
    std::string first;
  } cases[] = {{100, {30}, 30, "regel 1"},
               {100, {250}, 100, "regel 151"},
               {100, {80, 80}, 100, "regel 61"},
               {100, {60, 1, 1, 100}, 100, "regel 63"},
               {std::numeric_limits<double>::infinity(), {250}, 250, "regel 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SCOPED_TRACE(c.first);
    store.actions.clear.call();
    ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return store.isEmpty(); }));
    KivLogViewer viewer(store, clock, {.lineLimit = c.limit});
    ferrowin_test::TestWindow window(viewer, 600, 300);
    int added = 0;
    for (const int burst : c.bursts) {
      addLines(added + 1, added + burst);
      added += burst;
      // Lines arrive in tasks; a frame may fall between them, so wait for the last.
      ASSERT_TRUE(showsLast(viewer, "regel " + intToText(added)));
    }
    const auto shown = viewer.shownLines();
    EXPECT_EQ(shown.size(), c.shown);
    EXPECT_EQ(shown.front().message, c.first);
    // The text holds exactly the lines shown: nothing of a dropped one stays.
    EXPECT_EQ(viewer.text().get_buffer()->get_line_count(), static_cast<int>(c.shown));
  }
}

TEST_F(KivLogViewerGui, AMessageOfSeveralLinesIsShownAndDroppedWhole) {
  KivLogViewer viewer(store, clock, {.lineLimit = 3});
  ferrowin_test::TestWindow window(viewer, 600, 300);
  for (const char* message : {"a\nb", "c", "d\ne\nf", "g"})
    store.actions.add.call(KivLogInfo(ErrorSeverity::info, message));
  ASSERT_TRUE(showsLast(viewer, "g"));
  const auto shown = viewer.shownLines();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].message, "c");
  EXPECT_EQ(shown[1].message, "d\ne\nf");
  const auto& lines = store.lines();
  auto buffer = viewer.text().get_buffer();
  EXPECT_EQ(buffer->get_text(),
            lines[1].time() + "\tc\n" + lines[2].time() + "\td\ne\nf\n" + lines[3].time() + "\tg");
}

TEST_F(KivLogViewerGui, LinesWaitingForAFrameAreShownInOneRebuildAndClearEmptiesTheList) {
  KivLogViewer viewer(store, clock, {});
  const int before = viewer.builds();
  addLines(20);
  // Not on screen yet: no frame, so no rebuild, however many lines arrive.
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return store.lines().size() == 20; }));
  ferrowin_test::pump();
  EXPECT_EQ(viewer.builds(), before);
  ferrowin_test::TestWindow window(viewer, 600, 300);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return viewer.shownLines().size() == 20; }));
  ferrowin_test::pump();
  EXPECT_EQ(viewer.builds(), before + 1);
  store.actions.clear.call();
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return viewer.shownLines().empty(); }));
  EXPECT_EQ(viewer.text().get_buffer()->get_text(), "");
}

TEST_F(KivLogViewerGui, NewLinesLeaveTheShownTextAndTheOperatorsSelectionAlone) {
  KivLogViewer viewer(store, clock, {});
  ferrowin_test::TestWindow window(viewer, 600, 300);
  addLines(40);
  ASSERT_TRUE(showsLast(viewer, "regel 40"));
  auto buffer = viewer.text().get_buffer();
  // The operator has selected the message of the third line to copy it.
  auto from = buffer->get_iter_at_line(2);
  from.forward_find_char([](gunichar c) { return c == '\t'; });
  from.forward_char();
  auto to = from;
  to.forward_to_line_end();
  buffer->select_range(from, to);
  const int builds = viewer.builds();
  addLines(41, 60);
  ASSERT_TRUE(showsLast(viewer, "regel 60"));
  EXPECT_GT(viewer.builds(), builds);
  Gtk::TextIter start;
  Gtk::TextIter end;
  ASSERT_TRUE(buffer->get_selection_bounds(start, end));
  EXPECT_EQ(buffer->get_text(start, end), "regel 3");
}

// The text part of the log as the screen shows it.
Glib::RefPtr<Gdk::Pixbuf> onScreen(Gtk::TextView& text) {
  auto window = text.get_window(Gtk::TEXT_WINDOW_TEXT);
  return Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height());
}

bool samePixels(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b) {
  if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) return false;
  const int rowBytes = a->get_width() * a->get_n_channels();
  for (int y = 0; y < a->get_height(); ++y) {
    if (std::memcmp(a->get_pixels() + y * a->get_rowstride(),
                    b->get_pixels() + y * b->get_rowstride(), rowBytes) != 0)
      return false;
  }
  return true;
}

TEST_F(KivLogViewerGui, AfterARunTheLastLinesStayInSightUntilTheOperatorScrollsBack) {
  KivLogViewer viewer(store, clock, {.lineLimit = 100});
  ferrowin_test::TestWindow window(viewer, 600, 300);
  auto& text = viewer.text();
  // The run: far more lines than the log shows at once.
  addLines(250);
  ASSERT_TRUE(showsLast(viewer, "regel 250"));
  settle();
  EXPECT_TRUE(inSight(text, 0));
  // The run ends: every line is shown, and the closing lines come after.
  viewer.update({.lineLimit = std::numeric_limits<double>::infinity()});
  store.actions.add.call(KivLogInfo(ErrorSeverity::info, "Ready"));
  store.actions.add.call(KivLogInfo(ErrorSeverity::error, "Completed with errors", true));
  ASSERT_TRUE(showsLast(viewer, "Completed with errors"));
  settle();
  EXPECT_EQ(viewer.shownLines().size(), 252u);
  EXPECT_TRUE(inSight(text, 0)) << "the verdict is out of sight";
  EXPECT_TRUE(inSight(text, 1)) << "the ready line is out of sight";
  {
    // The screen shows the same as a log that was never rebuilt: no row of
    // the text before the run ended is left standing.
    KivLogViewer fresh(store, clock, {});
    ferrowin_test::TestWindow freshWindow(fresh, 600, 300);
    // Beside the first, which it must not cover.
    int x = 0, y = 0;
    window.window().get_position(x, y);
    freshWindow.window().move(x + 650, y);
    ASSERT_TRUE(showsLast(fresh, "Completed with errors"));
    settle();
    fresh.view().get_vadjustment()->set_value(fresh.view().get_vadjustment()->get_upper());
    ferrowin_test::pump(200ms);
    onScreen(text)->save(ferrowin_test::testOutputFile("log-after-run.png").string(), "png");
    onScreen(fresh.text())->save(ferrowin_test::testOutputFile("log-fresh.png").string(), "png");
    EXPECT_TRUE(samePixels(onScreen(text), onScreen(fresh.text())));
  }

  // The operator pages back to read: a later line leaves the view where it is.
  ferrowin_test::pressKey(text, GDK_KEY_Page_Up);
  // The page moves in a short animation.
  ferrowin_test::pump(500ms);
  ASSERT_FALSE(inSight(text, 0));
  auto adjustment = viewer.view().get_vadjustment();
  const double position = adjustment->get_value();
  addLines(251, 251);
  ASSERT_TRUE(showsLast(viewer, "regel 251"));
  settle();
  EXPECT_NEAR(adjustment->get_value(), position, 1);
  EXPECT_FALSE(inSight(text, 0));
}

TEST_F(KivLogViewerGui, WithoutARunNewLinesDoNotMoveTheView) {
  KivLogViewer viewer(store, clock, {});
  ferrowin_test::TestWindow window(viewer, 600, 300);
  addLines(200);
  ASSERT_TRUE(showsLast(viewer, "regel 200"));
  settle();
  EXPECT_EQ(viewer.view().get_vadjustment()->get_value(), 0);
  EXPECT_FALSE(inSight(viewer.text(), 0));
}

TEST_F(KivLogViewerGui, LinesShowTimeAndMessageInTheirColoursAndWeight) {
  KivLogViewer viewer(store, clock, {});
  ferrowin_test::TestWindow window(viewer, 600, 300);
  store.actions.add.call(KivLogInfo(ErrorSeverity::error, "fout", true));
  store.actions.add.call(KivLogInfo(ErrorSeverity::warning, "let op"));
  store.actions.add.call(KivLogInfo(ErrorSeverity::info, "klaar"));
  store.actions.add.call(KivLogInfo(ErrorSeverity::info, ""));
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return viewer.shownLines().size() == 4; }));
  const struct {
    std::uint32_t colour;
    bool bold;
  } expected[] = {{0xFFDC3545, true}, {0xFFFFC107, false}, {0xFF2196F3, false}};
  const auto shown = viewer.shownLines();
  auto buffer = viewer.text().get_buffer();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].time, store.lines()[i].time());
    EXPECT_EQ(shown[i].message, store.lines()[i].message());
    EXPECT_EQ(shown[i].colour, KivColor(expected[i].colour));
    EXPECT_EQ(shown[i].bold, expected[i].bold);
    // The time is drawn in its own colour on every line.
    bool timeColoured = false;
    for (const auto& tag : buffer->get_iter_at_line(static_cast<int>(i)).get_tags()) {
      if (!tag->property_foreground_set()) continue;
      const Gdk::RGBA rgba = tag->property_foreground_rgba();
      timeColoured = std::lround(rgba.get_red() * 255) == 0xDC &&
                     std::lround(rgba.get_green() * 255) == 0x35 &&
                     std::lround(rgba.get_blue() * 255) == 0x45;
    }
    EXPECT_TRUE(timeColoured);
  }
  EXPECT_EQ(shown[3].message, "") << "an empty message still has its line";
  EXPECT_EQ(shown[3].time, store.lines()[3].time());
}

TEST(KivLogSeverityColor, FollowsTheSeverityPosition) {
  EXPECT_EQ(kivLogSeverityColor(ErrorSeverity::none), KivColor(0xFFFF0000));
  EXPECT_EQ(kivLogSeverityColor(ErrorSeverity::error), KivColor(0xFFDC3545));
  EXPECT_EQ(kivLogSeverityColor(ErrorSeverity::warning), KivColor(0xFFFFC107));
  EXPECT_EQ(kivLogSeverityColor(ErrorSeverity::info), KivColor(0xFF2196F3));
  EXPECT_EQ(kivLogSeverityColor(ErrorSeverity::debug), KivColor(0xFF198754));
}

TEST(KivLogLegibleColor, EveryLineIsReadableOnTheLightAndTheDarkLogBackground) {
  std::vector<KivColor> lineColours = {0xDD000000, kKivLogTimeColor};
  for (ErrorSeverity severity : ErrorSeverity::values) {
    lineColours.push_back(kivLogSeverityColor(severity));
  }
  for (KivColor background : {KivColor(0xFFFFFFFF), KivColor(0xFF4A4A4A), KivColor(0xFF000000)}) {
    for (KivColor colour : lineColours) {
      const KivColor shown = kivLogLegibleColor(colour, background);
      EXPECT_GE(kivContrastRatio(shown, background), kKivTextContrast)
          << std::hex << colour.argb << " on " << background.argb;
    }
  }
  // Already legible: kept; no background: the line's own colour.
  EXPECT_EQ(kivLogLegibleColor(0xFFDC3545, KivColor(0xFFFFFFFF)), KivColor(0xFFDC3545));
  EXPECT_EQ(kivLogLegibleColor(0xDD000000, std::nullopt), KivColor(0xDD000000));
}

}  // namespace
