/*
 * Drives consumers, selectors and post-frame callbacks through a small screen tree and compares
 * what they produce. A model change travels in stages that the tests can step through: the
 * notification queues a callback, the task queue turns that into a request for a frame, and the
 * frame rebuilds the part and passes its product to the show callback. The product of the first
 * build is returned by `place` instead, so it does not appear in `shown`.
 */
#include "pkg_state_management/kiv_consumer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pkg_state_management/kiv_post_frame_callback.h"
#include "pkg_state_management/kiv_selector.h"
#include "screen_tree_fixture.h"

namespace {

// A kind for positions that the tests make by hand.
struct Leaf {};

class KivConsumerTest : public ScreenTreeTest {
 protected:
  // The models must be declared before `models`: placing the providers runs their create functions
  // at once, and these return the two pointers. Tests then change the very objects the tree
  // provides.
  std::shared_ptr<Counter> counter = std::make_shared<Counter>();
  std::shared_ptr<Other> other = std::make_shared<Other>();
  KivBuildContext& models = KivMultiProvider::place(
      *root, {kivProviderEntry<Counter>({.create = [this](KivBuildContext&) { return counter; }}),
              kivProviderEntry<Other>({.create = [this](KivBuildContext&) { return other; }})});

  // Products of rebuilds, oldest first.
  std::vector<std::string> shown;
  KivConsumer<std::string, Counter>::Show show() {
    return [this](std::string product) { shown.push_back(std::move(product)); };
  }
  std::string placeCounterConsumer(KivBuildContext& parent) {
    return KivConsumer<std::string, Counter>::place(
        parent, [](KivBuildContext&, Counter& c) { return "count " + std::to_string(c.value); },
        show());
  }
};

TEST_F(KivConsumerTest, RebuildsInTheNextFrameOnceForSeveralNotifications) {
  EXPECT_EQ(placeCounterConsumer(models), "count 0");

  // Two notifications before the tasks run must end in one frame request and one product, which
  // shows the final value 2.
  counter->increment();
  counter->increment();
  EXPECT_TRUE(shown.empty()) << "rebuilt inside the notification";
  EXPECT_EQ(frameRequests, 0);
  tasks.runAll();
  EXPECT_TRUE(shown.empty()) << "rebuilt before the frame";
  EXPECT_EQ(frameRequests, 1);
  scheduler.runFrame();
  EXPECT_EQ(shown, std::vector<std::string>{"count 2"});

  settle();
  EXPECT_EQ(shown.size(), 1u) << "rebuilt without a change";
}

TEST_F(KivConsumerTest, WatchesEachOfItsModels) {
  std::string first = KivConsumer<std::string, Counter, Other>::place(
      models,
      [](KivBuildContext&, Counter& c, Other& o) { return std::to_string(c.value) + o.text; },
      [this](std::string product) { shown.push_back(std::move(product)); });
  EXPECT_EQ(first, "0a");
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[&] { counter->increment(); }, "1a"},
      {[&] { other->set("b"); }, "1b"},
      {[&] {
         // Both models change before the tree settles, so a single rebuild has to pick up both:
         // the counter goes from 1 to 2 and the text to "c".
         other->set("c");
         counter->increment();
       },
       "2c"},
  };
  for (const auto& [change, expected] : steps) {
    change();
    settle();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), expected);
  }
  // One product per step, including the step with two changes.
  EXPECT_EQ(shown.size(), steps.size());
}

TEST_F(KivConsumerTest, LeavingTheTreeRemovesItsListenerAndDropsQueuedUpdates) {
  struct Case {
    std::string name;
    bool notifyBeforeLeaving;
  };
  for (const Case& c :
       {Case{"before any notification", false}, Case{"with an update queued", true}}) {
    // Each round gets a new position, although the one unmounted in the round before had the same
    // kind.
    KivBuildContext& holder = models.child(typeid(Leaf));
    placeCounterConsumer(holder);
    EXPECT_TRUE(counter->hasListeners()) << c.name;
    if (c.notifyBeforeLeaving) counter->increment();
    // Unmounting the holder reaches the consumer below it, which has to give up its listener. An
    // update queued just before must then come to nothing.
    holder.unmount();
    EXPECT_FALSE(counter->hasListeners()) << c.name;
    counter->increment();
    settle();
    EXPECT_TRUE(shown.empty()) << c.name;
  }
}

TEST_F(KivConsumerTest, ParentRebuildsKeepTheSubscriptionAndTheStateBelow) {
  int created = 0;
  auto buildParent = [&] {
    // The pass lets later calls find the consumer of the previous build by its kind. Without it,
    // each call would add another consumer with a subscription of its own.
    KivBuildPass pass(models);
    return KivConsumer<std::string, Counter>::place(
        models,
        [&](KivBuildContext& at, Counter& c) {
          // A provider inside the consumer's builder keeps its value.
          KivProvider<Other>::place(at, {.create = [&](KivBuildContext&) {
                                      ++created;
                                      return std::make_shared<Other>();
                                    }});
          return std::to_string(c.value);
        },
        show());
  };
  buildParent();
  buildParent();
  counter->increment();
  settle();
  buildParent();
  // The consumer was built four times by now, three times by the parent and once by the frame, yet
  // its inner provider created a single value.
  EXPECT_EQ(created, 1);
  // Builds by the parent return their product, so only the frame's rebuild is recorded here.
  EXPECT_EQ(shown, std::vector<std::string>{"1"});
  // One subscription, however often the parent built it.
  int notified = 0;
  counter->addListener([&] { ++notified; });
  counter->increment();
  settle();
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2"}));
}

TEST_F(KivConsumerTest, ASelectorRebuildsOnlyWhenItsSelectionChanges) {
  std::vector<std::pair<bool, bool>> changes;
  auto parity = KivSelector<std::string, Counter, bool>::place(
      models,
      {.selector = [](Counter& c) { return c.value % 2 == 1; },
       .builder = [](KivBuildContext&, Counter&, const bool& odd) { return odd ? "odd" : "even"; },
       .onChange = [&](const bool& previous,
                       const bool& next) { changes.emplace_back(previous, next); }},
      [this](std::string product) { shown.push_back(std::move(product)); });
  EXPECT_EQ(parity, "even");
  EXPECT_TRUE(changes.empty()) << "the first reading only records the selection";

  struct Step {
    int add;
    std::vector<std::string> shown;
  };
  // The counter passes through 2, 3, 5 and 6. The expected lists are cumulative, so a step without
  // a rebuild repeats the list before it.
  const std::vector<Step> steps = {
      {2, {}},               // even stays even
      {1, {"odd"}},          // becomes odd
      {2, {"odd"}},          // stays odd
      {1, {"odd", "even"}},  // back to even
  };
  for (const Step& step : steps) {
    counter->add(step.add);
    settle();
    EXPECT_EQ(shown, step.shown) << "at value " << counter->value;
  }
  // Only the steps to 3 and to 6 changed the parity, each reported with its old and new value.
  EXPECT_EQ(changes, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
}

TEST_F(KivConsumerTest, ASelectorWithoutBuilderActsThroughItsCallbackOnly) {
  std::vector<std::string> heard;
  std::string product = KivSelector<std::string, Other, std::string>::place(
      models,
      {.selector = [](Other& o) { return o.text; },
       .onChange = [&](const std::string& previous,
                       const std::string& next) { heard.push_back(previous + ">" + next); }});
  // Without a builder the product is a default-constructed string.
  EXPECT_EQ(product, "");
  other->set("b");
  other->set("c");
  EXPECT_TRUE(heard.empty()) << "called inside the notification";
  settle();
  // Each queued call keeps its own pair of selections, so two changes in one settling are heard
  // separately and not merged into "a>c".
  EXPECT_EQ(heard, (std::vector<std::string>{"a>b", "b>c"}));
  other->set("c");
  settle();
  EXPECT_EQ(heard.size(), 2u) << "called for an equal selection";
}

TEST_F(KivConsumerTest, PostFrameCallbacksRunAfterTheNextFrameWhileThePartIsThere) {
  std::vector<std::string> events;
  // The rebuild functions set by hand only record that they ran, so the order of events can be
  // compared.
  KivBuildContext& part = models.child(typeid(Leaf));
  part.setRebuild([&] { events.push_back("rebuilt"); });
  KivBuildContext& gone = models.child(typeid(Leaf));
  gone.setRebuild([&] { events.push_back("gone rebuilt"); });

  kivPostFrameCallback(part, [&] { events.push_back("after frame"); });
  kivPostFrameCallback(gone, [&] { events.push_back("gone after frame"); });
  // The second callback joins the frame that the first one already requested.
  EXPECT_EQ(frameRequests, 1);
  tasks.runAll();
  EXPECT_TRUE(events.empty());
  // Its parent still owns this position, so the weak reference can be locked; the mounted check is
  // what has to stop both the callback and the rebuild.
  gone.unmount();

  scheduler.runFrame();
  // The frame had nothing to build. The callback ran at its end and marked the part, which asked
  // for the second frame.
  EXPECT_EQ(events, std::vector<std::string>{"after frame"});
  EXPECT_EQ(frameRequests, 2) << "the rebuild it asked for needs a frame";
  scheduler.runFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"after frame", "rebuilt"}));
  scheduler.runFrame();
  EXPECT_EQ(events.size(), 2u) << "a post-frame callback runs once";
}

TEST_F(KivConsumerTest, NestedConsumersRebuildOnceParentFirst) {
  std::vector<std::string> builds;
  // Both consumers watch the same model, so one change concerns the outer one and also the inner
  // one that its builder places.
  KivConsumer<std::string, Counter>::place(
      models,
      [&](KivBuildContext& at, Counter& c) {
        builds.push_back("outer " + std::to_string(c.value));
        return KivConsumer<std::string, Counter>::place(
            at,
            [&](KivBuildContext&, Counter& inner) {
              builds.push_back("inner " + std::to_string(inner.value));
              return std::string();
            },
            {});
      },
      {});
  // Drops the entries of the first build, made at value 0.
  builds.clear();
  counter->increment();
  settle();
  // The frame starts with the shallower outer consumer, whose build also builds the inner one and
  // clears its mark, so the inner one is not built a second time.
  EXPECT_EQ(builds, (std::vector<std::string>{"outer 1", "inner 1"}));
}

}  // namespace
