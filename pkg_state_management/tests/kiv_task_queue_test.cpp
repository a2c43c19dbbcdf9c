/*
 * Tests the GLib task queue, which runs posted tasks through the main context of its owning
 * thread, and the scope that switches the current queue. In each GLib test the context is declared
 * before the queue, so it is already the thread default when the queue is built and outlives it.
 * Tasks run only when the test drains that context.
 */
#include "pkg_state_management/kiv_task_queue.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pkg_core/kiv_logger.h"

namespace {

// A fresh GLib context as the thread-default one for the scope.
class OwnContext {
 public:
  OwnContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
  ~OwnContext() {
    // GLib requires the pop to happen on the thread that pushed, with this context on top of its
    // stack.
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  // Runs ready sources until none is left; the number of dispatches.
  int drain() {
    // Passing FALSE keeps an iteration from blocking, so the loop ends as soon as nothing is
    // ready.
    int iterations = 0;
    while (g_main_context_iteration(context_, FALSE)) ++iterations;
    return iterations;
  }

 private:
  GMainContext* context_;
};

}  // namespace

TEST(KivGlibTaskQueue, RunsTasksInPostingOrderOnePerIteration) {
  OwnContext context;
  KivGlibTaskQueue queue;
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    queue.post([&order, &queue, i] {
      order.push_back(i);
      // Posted while task 1 runs, so 10 lands behind the waiting 2, 3 and 4. That makes six
      // dispatches for five initial posts.
      if (i == 1) queue.post([&order] { order.push_back(10); });
    });
  }
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(context.drain(), 6);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 10}));

  // The queue starts again after it ran dry.
  queue.post([&order] { order.push_back(20); });
  context.drain();
  EXPECT_EQ(order.back(), 20);
}

TEST(KivGlibTaskQueue, ThrowingTaskIsLoggedAndTheQueueGoesOn) {
  OwnContext context;
  KivGlibTaskQueue queue;
  std::vector<std::string> logged;
  auto subscription =
      Logger::get("KivTaskQueue").listen([&](const LogRecord& r) { logged.push_back(r.message); });
  bool ran = false;
  queue.post([] { throw std::runtime_error("boom"); });
  queue.post([&] { ran = true; });
  context.drain();
  EXPECT_TRUE(ran);
  EXPECT_EQ(logged, (std::vector<std::string>{"boom"}));
}

TEST(KivGlibTaskQueue, DestroyedQueueDropsItsTasks) {
  OwnContext context;
  bool ran = false;
  {
    KivGlibTaskQueue queue;
    queue.post([&] { ran = true; });
  }
  // The context is still alive, so a source left behind by the queue would fire here.
  context.drain();
  EXPECT_FALSE(ran);
}

TEST(KivTaskQueue, ScopeInstallsTheCurrentQueueAndRestoresThePrevious) {
  // With no scope active this is the thread's own queue; its address is compared again after both
  // scopes have ended.
  KivTaskQueue& threadDefault = KivTaskQueue::current();
  KivManualTaskQueue outer;
  {
    KivTaskQueueScope outerScope(outer);
    EXPECT_EQ(&KivTaskQueue::current(), &outer);
    KivManualTaskQueue inner;
    {
      KivTaskQueueScope innerScope(inner);
      EXPECT_EQ(&KivTaskQueue::current(), &inner);
    }
    EXPECT_EQ(&KivTaskQueue::current(), &outer);
  }
  EXPECT_EQ(&KivTaskQueue::current(), &threadDefault);
}

TEST(KivGlibTaskQueue, TasksPostedFromOtherThreadsRunOnTheOwningThread) {
  OwnContext context;
  KivGlibTaskQueue queue;
  const std::thread::id owner = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnOwner = true;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) {
      queue.post([&, i] {
        order.push_back(i);
        allOnOwner = allOnOwner && std::this_thread::get_id() == owner;
      });
    }
  });
  // Joining first means that all 100 posts are in before the drain. The tasks then run one after
  // another, so order and allOnOwner need no lock.
  poster.join();
  context.drain();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(allOnOwner);
}
