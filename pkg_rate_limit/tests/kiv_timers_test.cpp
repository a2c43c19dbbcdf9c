/*
 * Checks both timer sources: GLib timers on a private main loop in real time, and manual-clock
 * timers by explicit advances. Each test also destroys a timer early and expects its callback not
 * to run.
 */
#include "pkg_rate_limit/kiv_timers.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::milliseconds;

TEST(KivGlibTimersTest, FiresOnTheMainContextUnlessDestroyed) {
  GMainContext* context = g_main_context_new();
  // Must come before the timers start, since they attach to the thread-default context and this
  // loop serves only that one.
  g_main_context_push_thread_default(context);
  GMainLoop* loop = g_main_loop_new(context, false);
  KivGlibTimers timers;
  std::vector<int> fired;
  auto cancelled = timers.start(milliseconds(5), [&] { fired.push_back(1); });
  // Declared separately so that the callback can capture it and destroy the timer while it is
  // firing.
  std::unique_ptr<KivTimer> selfDestroying;
  selfDestroying = timers.start(milliseconds(10), [&] {
    fired.push_back(2);
    selfDestroying.reset();
  });
  auto last = timers.start(milliseconds(20), [&] {
    fired.push_back(3);
    g_main_loop_quit(loop);
  });
  cancelled.reset();
  g_main_loop_run(loop);
  EXPECT_EQ(fired, (std::vector<int>{2, 3}));
  last.reset();
  g_main_loop_unref(loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

TEST(KivManualClockTest, FiresInTimeOrder) {
  KivManualClock clock;
  std::vector<int> fired;
  auto late = clock.start(milliseconds(30), [&] { fired.push_back(30); });
  auto early = clock.start(milliseconds(10), [&] { fired.push_back(10); });
  auto dropped = clock.start(milliseconds(20), [&] { fired.push_back(20); });
  dropped.reset();
  clock.advance(milliseconds(15));
  EXPECT_EQ(fired, (std::vector<int>{10}));
  EXPECT_EQ(clock.pendingTimers(), 1u);
  // Brings the clock to exactly 30, which shows that a timer due at the end point of an advance
  // still fires.
  clock.advance(milliseconds(15));
  EXPECT_EQ(fired, (std::vector<int>{10, 30}));
  EXPECT_EQ(clock.now(), milliseconds(30));
}

}  // namespace
