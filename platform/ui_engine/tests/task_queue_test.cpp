/*
 * Posts tasks from the main thread and from others, then runs the main loop by hand to see which
 * tasks run and in what order. Posting only queues, so nothing changes until the loop turns.
 */
#include "ui_engine/task_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "main_loop_wait.h"

using ui_engine::TaskQueue;

TEST(TaskQueue, RunsTasksOnTheMainLoopInPostedOrder) {
  TaskQueue queue;
  std::vector<int> ran;
  for (int i = 0; i < 5; ++i) {
    queue.post([&ran, &queue, i] {
      ran.push_back(i);
      // A task posted while running waits for its turn behind those queued.
      if (i == 0) queue.post([&ran] { ran.push_back(99); });
    });
  }
  EXPECT_TRUE(ran.empty()) << "posting must not run the task";
  ASSERT_TRUE(runMainLoopUntil([&] { return ran.size() == 6; }));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 99}));
}

TEST(TaskQueue, TasksPostedFromOtherThreadsKeepEachThreadsOrder) {
  TaskQueue queue;
  std::vector<int> ran;  // touched on the main thread only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&queue, &ran, t] {
      // Each task records its thread and its place: thread 2's task 37 pushes 2037, which splits
      // again into t = 2 and i = 37.
      for (int i = 0; i < 100; ++i) queue.post([&ran, t, i] { ran.push_back(t * 1000 + i); });
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(runMainLoopUntil([&] { return ran.size() == 400; }));
  // Starting at -1 makes 0 the first value expected of each thread; how the threads interleave is
  // left open.
  std::vector<int> last(4, -1);
  for (int value : ran) {
    int t = value / 1000, i = value % 1000;
    EXPECT_EQ(i, last[t] + 1);
    last[t] = i;
  }
}

TEST(TaskQueue, ClosingDropsPendingAndLaterTasks) {
  TaskQueue queue;
  int ran = 0;
  queue.post([&] { ++ran; });
  queue.close();
  queue.post([&] { ++ran; });
  EXPECT_TRUE(queue.isClosed());
  // The condition is never met, so the loop turns for the full 50 ms and a task that was wrongly
  // kept would run.
  runMainLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(ran, 0);
}
