/*
 * Values pushed into a source controller run through a throttler or debouncer whose timers sit on
 * a manual clock, and the output is recorded with the clock's time. Delivery happens inside the
 * call that adds a value or advances the clock, so results can be compared right after it without
 * waiting. Most tests share a 100 ms throttle and differ in how the stream ends, fails, pauses or
 * is cancelled.
 */
#include "pkg_rate_limit/kiv_debouncer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// A throttled stream of ints driven by a manual clock; every output event is
// recorded as "<time>:<event>".
struct ThrottledRun {
  void listen(bool cancelOnError = false) {
    // The throttler can go out of scope after bind: the binding copies its settings, and the clock
    // they point to is a member of this struct.
    KivThrottler<int> throttler(milliseconds(100), clock);
    subscription = throttler.bind(source.stream())
                       .listen({
                           .onData = [this](const int& v) { record(std::to_string(v)); },
                           .onError =
                               [this](std::exception_ptr error) {
                                 try {
                                   // Rethrowing is the way to reach the message held by an
                                   // exception_ptr.
                                   std::rethrow_exception(error);
                                 } catch (const std::exception& e) {
                                   record(std::string("error ") + e.what());
                                 }
                               },
                           .onDone = [this] { record("done"); },
                           .cancelOnError = cancelOnError,
                       });
  }
  // Adds values at the given times (ms from the start), then lets the clock
  // run to `until`.
  void send(const std::vector<std::pair<int, int>>& timedValues, int until) {
    for (const auto& [at, value] : timedValues) {
      // Times are absolute and must not decrease, as the clock is advanced by the difference.
      // Timers due at the same moment fire before the value is added.
      clock.advance(milliseconds(at) - clock.now());
      source.add(value);
    }
    clock.advance(milliseconds(until) - clock.now());
  }
  void record(const std::string& event) {
    events.push_back(std::to_string(clock.now().count()) + ":" + event);
  }

  KivManualClock clock;
  bool sourceCancelled = false;
  KivStreamController<int> source{{.onCancel = [this] { sourceCancelled = true; }}};
  // Declared after clock, sourceCancelled and source, so it is destroyed before them; its
  // destructor cancels the source, which still sets the flag.
  std::unique_ptr<KivSubscription> subscription;
  std::vector<std::string> events;
};

class ThrottleTest : public ::testing::Test, public ThrottledRun {};

TEST_F(ThrottleTest, PassesWindowStartsAndEnds) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> input;  // time, value
    std::vector<std::string> expected;
  };
  std::vector<std::pair<int, int>> everyTenMs;
  for (int t = 0; t <= 250; t += 10) everyTenMs.emplace_back(t, t);
  // In the 10 ms stream the timer due at 100 fires before the value 100 is added. It passes on 90
  // and ends the window, so 100 opens the next one and follows at the same time. The window opened
  // at 200 ends at 300 with the last value, 250.
  const Case cases[] = {
      {"single value", {{0, 1}}, {"0:1"}},
      {"burst", {{0, 0}, {30, 30}, {60, 60}}, {"0:0", "100:60"}},
      {"boundary", {{0, 0}, {50, 50}, {101, 101}}, {"0:0", "100:50", "101:101"}},
      {"stream every 10 ms",
       everyTenMs,
       {"0:0", "100:90", "100:100", "200:190", "200:200", "300:250"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh run, because a stream can be listened to once and the clock does not
    // go back.
    ThrottledRun run;
    run.listen();
    run.send(c.input, 400);
    EXPECT_EQ(run.events, c.expected);
    EXPECT_EQ(run.clock.pendingTimers(), 0u);
  }
}

TEST_F(ThrottleTest, SourceEndingDuringAWindowClosesAfterThePendingValue) {
  listen();
  send({{0, 1}, {20, 2}}, 50);
  // The window opened at 0 is still running at 50, so closing only marks the end; the timer at 100
  // passes on 2 and then closes the output.
  source.close();
  EXPECT_EQ(events, (std::vector<std::string>{"0:1"}));
  clock.advance(milliseconds(100));
  EXPECT_EQ(events, (std::vector<std::string>{"0:1", "100:2", "100:done"}));
}

TEST_F(ThrottleTest, SourceEndingOutsideAWindowClosesAtOnce) {
  listen();
  // The window ended at 100 with nothing pending, so no timer is left to delay the close at 150.
  send({{0, 1}}, 150);
  source.close();
  EXPECT_EQ(events, (std::vector<std::string>{"0:1", "150:done"}));
}

TEST_F(ThrottleTest, ErrorsPassAtOnceAndKeepThePendingValue) {
  listen();
  send({{0, 1}, {20, 2}}, 30);
  // The error bypasses the window, which still ends at 100 and not 100 ms after the error.
  source.addError(std::make_exception_ptr(std::runtime_error("bad line")));
  clock.advance(milliseconds(100));
  EXPECT_EQ(events, (std::vector<std::string>{"0:1", "30:error bad line", "100:2"}));
}

TEST_F(ThrottleTest, ErrorsWithCancelOnErrorEndTheOutput) {
  listen(true);
  send({{0, 1}, {20, 2}}, 30);
  source.addError(std::make_exception_ptr(std::runtime_error("bad line")));
  clock.advance(milliseconds(200));
  source.add(3);
  // No "done" is recorded: delivering the error cancels the output subscription, so the close that
  // follows is discarded.
  EXPECT_EQ(events, (std::vector<std::string>{"0:1", "30:error bad line"}));
  EXPECT_TRUE(sourceCancelled);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(ThrottleTest, CancellingDropsThePendingValueAndCancelsTheSource) {
  listen();
  send({{0, 1}, {20, 2}}, 50);
  subscription->cancel();
  clock.advance(milliseconds(200));
  EXPECT_EQ(events, (std::vector<std::string>{"0:1"}));
  EXPECT_TRUE(sourceCancelled);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(ThrottleTest, DroppingTheSubscriptionCancelsToo) {
  listen();
  send({{0, 1}, {20, 2}}, 50);
  subscription.reset();
  EXPECT_TRUE(sourceCancelled);
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(ThrottleTest, PausingHoldsValuesUntilResumed) {
  listen();
  send({{0, 1}, {20, 2}}, 50);
  subscription->pause();
  // Pausing does not stop the window timer: it fires at 100, and 2 waits in the output's queue
  // until the resume at 150.
  clock.advance(milliseconds(100));  // the window ends while paused
  EXPECT_EQ(events, (std::vector<std::string>{"0:1"}));
  subscription->resume();
  EXPECT_EQ(events, (std::vector<std::string>{"0:1", "150:2"}));
}

TEST(KivDebouncerTest, ALongerMaxWaitRestartsTheWindowAtEachValue) {
  KivManualClock clock;
  KivStreamController<int> source;
  KivDebouncer<int> debouncer(milliseconds(100), milliseconds(250), false, true, clock);
  std::vector<std::string> events;
  auto subscription = debouncer.bind(source.stream()).listen({.onData = [&](const int& v) {
    events.push_back(std::to_string(clock.now().count()) + ":" + std::to_string(v));
  }});
  // Values up to 200 keep pushing the 100 ms timer back, so the 250 ms limit fires first and
  // passes on 200. The value 250 then opens a second window, 300 restarts it, and it ends at 400.
  for (int t = 0; t <= 300; t += 50) {
    clock.advance(milliseconds(t) - clock.now());
    source.add(t);
  }
  clock.advance(milliseconds(1000));
  // The longest wait ends the first window at 250 ms, before the value of 250 ms.
  EXPECT_EQ(events, (std::vector<std::string>{"250:200", "400:300"}));
}

TEST(KivStreamControllerTest, ListensOnce) {
  KivStreamController<int> controller;
  controller.add(1);
  std::vector<int> values;
  auto subscription =
      controller.stream().listen({.onData = [&](const int& v) { values.push_back(v); }});
  controller.add(2);
  EXPECT_EQ(values, (std::vector<int>{1, 2}));
  // Both stream() calls share the controller's state, so the second listen is refused.
  EXPECT_THROW(controller.stream().listen({}), std::logic_error);
}

}  // namespace
