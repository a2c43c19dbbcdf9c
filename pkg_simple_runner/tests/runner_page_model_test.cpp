/*
 * Drives a SimpleRunnerPageController through its event bus and reads back the page model, the
 * busy flag and the notices. The controller gets its surroundings as four callbacks; the last one
 * only queues the steps it is given, so the test decides when they run. One model lives through
 * the whole test, so each case starts from the state that the case before it left.
 */
#include "pkg_simple_runner/runner_page_model.h"

#include <gtest/gtest.h>

namespace {

TEST(RunnerPageProgress, BarsAndCountersFollowTheEvents) {
  KivEventBus bus;
  BusyProvider busy;
  std::vector<std::function<void()>> queued;
  std::vector<std::string> notices;
  SimpleRunnerPageController page(
      bus, busy,
      {[&] { notices.push_back("cleared"); },
       [&](const std::string& text, int seconds) {
         notices.push_back(text + " " + std::to_string(seconds));
       },
       [] { return std::string("Klaar"); },
       [&](std::function<void()> step) { queued.push_back(std::move(step)); }});
  auto& model = page.model();
  struct Case {
    ProgressEvent event;
    int current, total, currentSecondary, totalSecondary;
    std::optional<double> primary;
    bool primaryCounter, secondaryBar, secondaryCounter;
  };
  // The rows must keep their order: an event changes one pair, and the columns of the other pair
  // repeat what earlier rows set. {3, 0, false} stores the total 0 as 1, and 3 of 1 is capped at
  // 1.0; a current of -1 gives no fraction at all.
  const Case cases[] = {
      {{1, 4, false}, 1, 4, 1, 1, 0.25, true, false, false},
      {{3, 0, false}, 3, 1, 1, 1, 1.0, false, false, false},
      {{-1, 4, false}, -1, 4, 1, 1, std::nullopt, true, false, false},
      {{2, 5000, true}, -1, 4, 2, 5000, std::nullopt, true, true, false},
      {{2, 1, true}, -1, 4, 2, 1, std::nullopt, true, false, false},
      {{3, 7, true}, -1, 4, 3, 7, std::nullopt, true, true, true},
  };
  for (const auto& c : cases) {
    bus.fire(c.event);
    EXPECT_EQ(model.current(), c.current);
    EXPECT_EQ(model.total(), c.total);
    EXPECT_EQ(model.currentSecondary(), c.currentSecondary);
    EXPECT_EQ(model.totalSecondary(), c.totalSecondary);
    EXPECT_EQ(progressFraction(model.current(), model.total()), c.primary);
    EXPECT_EQ(showsPrimaryCounter(model), c.primaryCounter);
    EXPECT_EQ(showsSecondaryBar(model), c.secondaryBar);
    EXPECT_EQ(showsSecondaryCounter(model), c.secondaryCounter);
  }
  EXPECT_EQ(progressCounter(3, 7), "3 / 7");
  EXPECT_EQ(progressFraction(9, 4), 1.0);

  // Busy and Ready reset only the primary pair, right after the event.
  bus.fire(BusyEvent{});
  EXPECT_TRUE(busy.busy());
  // The total is still 4 here, because the reset waits in `queued` until the loop below runs it.
  EXPECT_EQ(model.total(), 4);
  for (auto& step : queued) step();
  queued.clear();
  EXPECT_EQ(model.current(), 1);
  EXPECT_EQ(model.total(), 1);
  EXPECT_EQ(model.totalSecondary(), 7);
  bus.fire(ReadyEvent{});
  EXPECT_FALSE(busy.busy());
  for (auto& step : queued) step();
  EXPECT_EQ(notices, (std::vector<std::string>{"cleared", "cleared", "Klaar... 15"}));
}

}  // namespace
