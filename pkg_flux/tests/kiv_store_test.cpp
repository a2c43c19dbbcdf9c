/*
 * Drives a small counter store with queued actions and a clock moved by hand. Running the queue
 * lets the store's handlers change the value and trigger; advancing the clock lets the throttle
 * release a change it holds back. A test that expects a delayed event therefore needs both steps,
 * in that order.
 */
#include "pkg_flux/kiv_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pkg_rate_limit/kiv_debouncer.h"
#include "pkg_rate_limit/kiv_timers.h"

using namespace std::chrono_literals;

namespace {

class CounterStore : public KivStore {
 public:
  // The base constructor runs this transformer before `add`, `reset` and `value` exist, so it may
  // use `timers` but none of the members.
  explicit CounterStore(KivTimers& timers)
      : KivStore([&timers](KivStream<KivStore*> source) {
          return KivThrottler<KivStore*>(100ms, timers).bind(std::move(source));
        }) {
    // Registered during construction, so these handlers precede any listener added from outside,
    // which then sees the new value.
    triggerOnActionV2(add, [this](const int& by) { value += by; });
    triggerOnActionV2(reset, [this] { value = 0; });
  }
  KivAction<int> add;
  KivAction<> reset;
  int value = 0;
};

class KivStoreTest : public ::testing::Test {
 protected:
  KivManualTaskQueue queue;
  KivTaskQueueScope scope{queue};
  KivManualClock clock;
};

}  // namespace

TEST_F(KivStoreTest, ActionsChangeTheStateBeforeLaterListenersRun) {
  CounterStore store(clock);
  std::vector<int> seenByLaterListener;
  store.add.listen([&](const int&) { seenByLaterListener.push_back(store.value); });
  store.add.call(2);
  store.add.call(3);
  store.reset.call();
  queue.runAll();
  // 0 + 2 = 2, then 2 + 3 = 5; the reset was posted last and runs after both.
  EXPECT_EQ(seenByLaterListener, (std::vector<int>{2, 5}));
  EXPECT_EQ(store.value, 0);
}

TEST_F(KivStoreTest, ChangeStreamIsThrottledToOneEventPerWindow) {
  CounterStore store(clock);
  std::vector<KivStore*> events;
  auto subscription =
      store.changes().listen({.onData = [&](KivStore* const& s) { events.push_back(s); }});
  for (int i = 0; i < 3; ++i) store.add.call(1);
  queue.runAll();
  // The first change at once, the last one held for the end of the window.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], &store);
  clock.advance(100ms);
  EXPECT_EQ(events.size(), 2u);
  // The held change went out at 100 ms and no trigger followed, so more time brings no third
  // event.
  clock.advance(1000ms);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(KivStoreTest, ChangesWithoutListenerAreNotKept) {
  CounterStore store(clock);
  store.add.call(1);
  queue.runAll();
  std::vector<KivStore*> events;
  auto subscription =
      store.changes().listen({.onData = [&](KivStore* const& s) { events.push_back(s); }});
  clock.advance(1000ms);
  EXPECT_TRUE(events.empty());
}

TEST_F(KivStoreTest, ActionOutlivingTheStoreReachesItNoMore) {
  KivAction<int> external;
  int handled = 0;
  auto store = std::make_unique<CounterStore>(clock);
  store->triggerOnActionV2(external, [&handled](const int&) { ++handled; });
  external.call(1);
  queue.runAll();
  EXPECT_EQ(handled, 1);

  KivActionResult queued = external.call(2);
  // This is the pointer's `reset`, which destroys the store, not the action of that name. Payloads
  // 2 and 3 then find `alive` expired and return early, so `handled` stays 1 while both results
  // still complete.
  store.reset();  // the queued task outlives the store
  KivActionResult later = external.call(3);
  queue.runAll();
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(queued.isCompleted());
  EXPECT_TRUE(later.isCompleted());
}
