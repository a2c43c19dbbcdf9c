/*
 * Checks that futureWrapper defers callbacks to the current task queue. Callbacks queued together
 * share one drain task, while a callback queued during a drain waits for a later one. A hand-run
 * queue installed through KivTaskQueueScope lets each test decide when a drain happens.
 */
#include "pkg_state_management/kiv_future_wrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_state_management/kiv_task_queue.h"
#include "screen_tree_fixture.h"

namespace {

TEST(FutureWrapper, RunsEveryCallbackOnceInOrderAcrossPassesAndSurvivesThrows) {
  KivManualTaskQueue tasks;
  KivTaskQueueScope scope(tasks);
  SevereLines severe("futureWrapper");
  std::vector<std::string> ran;

  futureWrapper([&] {
    ran.push_back("a");
    futureWrapper([&] { ran.push_back("a-queued"); });
  });
  futureWrapper([&] { throw std::runtime_error("broken"); });
  futureWrapper([&] { ran.push_back("c"); });
  EXPECT_TRUE(ran.empty()) << "ran at queuing";
  EXPECT_EQ(tasks.pending(), 1u) << "one drain task for a burst of callbacks";

  // This one drain runs a, logs the throw and goes on to c. The callback a-queued joined during
  // the drain, so it is left for runAll.
  tasks.runNext();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
  tasks.runAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c", "a-queued"}));
  ASSERT_EQ(severe.lines.size(), 1u);
  EXPECT_EQ(severe.lines[0].rfind("futureWrapper callback threw", 0), 0u);
  EXPECT_NE(severe.lines[0].find("broken"), std::string::npos);
}

TEST(FutureWrapper, CallbacksLeftInAnEndedQueueRunFromTheNextOne) {
  std::vector<std::string> ran;
  {
    KivManualTaskQueue ended;
    KivTaskQueueScope scope(ended);
    futureWrapper([&] { ran.push_back("left behind"); });
  }
  KivManualTaskQueue next;
  KivTaskQueueScope scope(next);
  // The first queue ended without being run, but its callback stayed pending. Queuing another
  // callback gets both run here, oldest first.
  futureWrapper([&] { ran.push_back("new"); });
  next.runAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"left behind", "new"}));
}

}  // namespace
