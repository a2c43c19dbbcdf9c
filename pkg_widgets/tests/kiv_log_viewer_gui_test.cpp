#include <gtest/gtest.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_widgets/kiv_log_viewer.h"

namespace {

class KivLogViewerGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
  KivManualClock clock;
  KivLogViewerStore store{clock};

  void addLines(int count, ErrorSeverity severity = ErrorSeverity::info) {
    for (int i = 1; i <= count; ++i)
      store.actions.add.call(KivLogInfo(severity, "regel " + intToText(i)));
  }
};

// The text of a row's message as shown (without its markup).
std::string messageOf(const KivLogViewer::Row& row) {
  return row.message->get_text();
}

TEST_F(KivLogViewerGui, ShowsTheMostRecentLinesUpToTheLimitOldestFirst) {
  const struct {
    double limit;
    int lines;
    std::size_t shown;
    std::string first;
  } cases[] = {{100, 30, 30, "regel 1"},
               {100, 250, 100, "regel 151"},
               {std::numeric_limits<double>::infinity(), 250, 250, "regel 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    store.actions.clear.call();
    ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return store.isEmpty(); }));
    KivLogViewer viewer(store, clock, {.lineLimit = c.limit});
    ferrowin_test::TestWindow window(viewer, 600, 300);
    addLines(c.lines);
    // Lines arrive in tasks; a frame may fall between them, so wait for the last.
    const std::string last = "regel " + intToText(c.lines);
    ASSERT_TRUE(ferrowin_test::pumpUntil(
        [&] { return !viewer.rows().empty() && messageOf(viewer.rows().back()) == last; }));
    EXPECT_EQ(viewer.rows().size(), c.shown);
    EXPECT_EQ(messageOf(viewer.rows().front()), c.first);
  }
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
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return viewer.rows().size() == 20; }));
  ferrowin_test::pump();
  EXPECT_EQ(viewer.builds(), before + 1);
  store.actions.clear.call();
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return viewer.rows().empty(); }));
}

TEST_F(KivLogViewerGui, RowsShowTimeAndMessageInTheirColoursAndWeight) {
  KivLogViewer viewer(store, clock, {});
  ferrowin_test::TestWindow window(viewer, 600, 300);
  store.actions.add.call(KivLogInfo(ErrorSeverity::error, "fout", true));
  store.actions.add.call(KivLogInfo(ErrorSeverity::warning, "let op"));
  store.actions.add.call(KivLogInfo(ErrorSeverity::info, ""));
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return viewer.rows().size() == 3; }));
  const struct {
    const char* colour;
    bool bold;
  } expected[] = {{"#dc3545", true}, {"#ffc107", false}, {"#2196f3", false}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& row = viewer.rows()[i];
    EXPECT_EQ(row.time->get_text(), store.lines()[i].time());
    const std::string time = row.time->get_label();
    const std::string message = row.message->get_label();
    EXPECT_NE(time.find("foreground=\"#dc3545\""), std::string::npos) << time;
    EXPECT_NE(message.find(std::string("foreground=\"") + expected[i].colour), std::string::npos)
        << message;
    EXPECT_EQ(message.find("weight=\"bold\"") != std::string::npos, expected[i].bold);
  }
  EXPECT_EQ(messageOf(viewer.rows()[2]), "") << "an empty message still has its row";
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
