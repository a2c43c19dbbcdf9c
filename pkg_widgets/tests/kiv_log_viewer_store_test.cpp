/*
 * Checks the log lines and the store that collects them, without a screen. Actions put their work
 * in a manual task queue, so a test calls actions, runs the queue and then reads the store's
 * lines, warnings and errors. A manual clock stands still until a test advances it, which makes
 * the throttled change stream predictable. Other tests cover limits on fetched lines and writing
 * the log to a file.
 */
#include "pkg_widgets/kiv_log_viewer_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ferrowin_test/scratch_folder.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Keeps the texts alone, so comparisons do not depend on ids or times.
std::vector<std::string> messages(const std::vector<KivLogInfo>& lines) {
  std::vector<std::string> result;
  for (const KivLogInfo& line : lines) result.push_back(line.message());
  return result;
}

std::string readText(const fs::path& file) {
  // Binary mode compares the bytes as written, without newline translation.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class KivLogViewerStoreTest : public ::testing::Test {
 protected:
  void add(ErrorSeverity severity, const std::string& message) {
    store.actions.add.call(KivLogInfo(severity, message));
    // The line reaches the store when its task runs, so the queue is emptied before the test reads
    // anything.
    queue.runAll();
  }
  KivManualTaskQueue queue;
  // The order of these members matters: the scope must put the queue in place before the store is
  // built, and the store must be destroyed before the clock and queue it uses.
  KivTaskQueueScope scope{queue};
  KivManualClock clock;
  KivLogViewerStore store{clock};
};

}  // namespace

TEST(KivLogInfo, MadeWithIdLocalTimeAndTextForm) {
  KivLogInfo line(ErrorSeverity::info, "Start", true);
  KivLogInfo other(ErrorSeverity::info, "Start");
  // The form of a random (version 4) UUID: the third group starts with 4, the fourth with 8, 9, a
  // or b.
  EXPECT_TRUE(std::regex_match(
      line.id(),
      std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_NE(line.id(), other.id());
  EXPECT_TRUE(
      std::regex_match(line.time(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
  EXPECT_EQ(line.toString(), line.time() + "  Start");
  EXPECT_TRUE(line.bold());
  EXPECT_FALSE(other.bold());
  KivLogInfo empty(ErrorSeverity::warning, "");
  // Both separating spaces stay when the message is empty.
  EXPECT_EQ(empty.toString(), empty.time() + "  ");
  EXPECT_EQ(empty.severity(), ErrorSeverity::warning);
}

TEST_F(KivLogViewerStoreTest, SortsLinesBySeverity) {
  EXPECT_TRUE(store.isEmpty());
  add(ErrorSeverity::info, "Start");
  add(ErrorSeverity::warning, "Let op");
  EXPECT_TRUE(store.hasWarnings());
  EXPECT_FALSE(store.hasErrors());
  EXPECT_EQ(messages(store.warnings()), (std::vector<std::string>{"Let op"}));
  EXPECT_TRUE(store.errors().empty());
  add(ErrorSeverity::error, "Fout 1");
  add(ErrorSeverity::error, "Fout 2");
  EXPECT_TRUE(store.hasErrors());
  // Lines of one severity keep the order in which they were added.
  EXPECT_EQ(messages(store.errors()), (std::vector<std::string>{"Fout 1", "Fout 2"}));
  EXPECT_EQ(messages(store.lines()),
            (std::vector<std::string>{"Start", "Let op", "Fout 1", "Fout 2"}));
}

TEST_F(KivLogViewerStoreTest, ClearStartsTheNextRunEmptyBeforeLaterListenersRun) {
  add(ErrorSeverity::error, "first run");
  std::vector<std::size_t> seenByViewer;
  // Listeners added here must find the store already updated. It holds one line, so they see 0
  // after the clear and 1 after the add; if they ran before the store, they would see 1 and 0.
  store.actions.clear.listen([&] { seenByViewer.push_back(store.lines().size()); });
  store.actions.add.listen(
      [&](const KivLogInfo&) { seenByViewer.push_back(store.lines().size()); });
  store.actions.clear.call();
  store.actions.add.call(KivLogInfo(ErrorSeverity::info, "second run"));
  queue.runAll();
  EXPECT_EQ(seenByViewer, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(messages(store.lines()), (std::vector<std::string>{"second run"}));
  EXPECT_FALSE(store.hasErrors());
}

TEST_F(KivLogViewerStoreTest, FetchAllGivesTheLastLines) {
  for (const char* message : {"a", "b", "c", "d"}) add(ErrorSeverity::info, message);
  struct Case {
    double limit;
    std::vector<std::string> expected;
  };
  // The limit is a double whose fraction is dropped: 2.9 gives two lines and 0.5 none. Negative
  // limits also give none, while infinity, NaN and limits above the line count give them all.
  const Case cases[] = {
      {INFINITY, {"a", "b", "c", "d"}},
      {NAN, {"a", "b", "c", "d"}},
      {2, {"c", "d"}},
      {2.9, {"c", "d"}},
      {10, {"a", "b", "c", "d"}},
      {0, {}},
      {0.5, {}},
      {-3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(messages(store.fetchAll(c.limit)), c.expected) << c.limit;
  EXPECT_EQ(messages(store.fetchAll()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(KivLogViewerStoreTest, WritesOneTextLinePerLogLine) {
  const ferrowin_test::ScratchFolder folder;
  const fs::path file = folder.file("run.log");
  store.writeToFile(file);
  EXPECT_EQ(readText(file), "");

  add(ErrorSeverity::info, "Start");
  add(ErrorSeverity::error, "Bestand ontbreekt: “überdruk.pdf”");
  store.writeToFile(file);
  const auto& lines = store.lines();
  EXPECT_EQ(readText(file), lines[0].time() + "  Start\n" + lines[1].time() +
                                "  Bestand ontbreekt: “überdruk.pdf”\n");

  // A missing folder is not created; the write throws.
  EXPECT_THROW(store.writeToFile(folder.file("missing") / "run.log"), fs::filesystem_error);
}

TEST_F(KivLogViewerStoreTest, ChangeStreamPassesAtMostOneChangePerWindow) {
  int changes = 0;
  auto subscription = store.changes().listen({.onData = [&](KivStore* const&) { ++changes; }});
  // All five changes fall in one window because the clock stands still. The first passes at once;
  // the other four are merged into one, delivered when the clock has moved 100 ms, so the total is
  // 2.
  for (int i = 0; i < 5; ++i) store.actions.add.call(KivLogInfo(ErrorSeverity::info, "x"));
  queue.runAll();
  EXPECT_EQ(changes, 1);
  clock.advance(100ms);
  EXPECT_EQ(changes, 2);
}
