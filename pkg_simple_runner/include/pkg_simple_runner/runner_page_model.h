#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pkg_simple_runner/kiv_event_bus.h"
#include "pkg_simple_runner/runner_providers.h"
#include "pkg_simple_runner/worker_events.h"
#include "pkg_state_management/kiv_change_notifier.h"

// The two progress pairs of the runner page: the primary one counts the
// distribution lists of a pass, the secondary one the document player's
// progress. Totals below 1 are stored as 1.
class SimpleRunnerPageModel : public KivChangeNotifier {
 public:
  int current() const { return current_; }
  int total() const { return total_; }
  int currentSecondary() const { return currentSecondary_; }
  int totalSecondary() const { return totalSecondary_; }
  void setCurrent(int value);
  void setTotal(int value);
  void setCurrentSecondary(int value);
  void setTotalSecondary(int value);

 private:
  int current_ = 1;
  int total_ = 1;
  int currentSecondary_ = 1;
  int totalSecondary_ = 1;
};

// A bar's fill: none (a moving bar without a value) when the total is below
// 1 or the count is negative; else count / total within 0..1.
std::optional<double> progressFraction(int current, int total);
// "3 / 7".
std::string progressCounter(int current, int total);
// What the progress box shows of the pairs.
bool showsPrimaryCounter(const SimpleRunnerPageModel& model);
bool showsSecondaryBar(const SimpleRunnerPageModel& model);
bool showsSecondaryCounter(const SimpleRunnerPageModel& model);

// The runner page's reactions to the bus: busy on and off, progress, and
// the "Ready..." notice after each run.
class SimpleRunnerPageController {
 public:
  struct Hooks {
    // Removes every notice at the bottom of the window.
    std::function<void()> clearNotices;
    // Shows a notice: text and seconds.
    std::function<void(const std::string&, int seconds)> showNotice;
    // The runner text "Ready" of the language active now.
    std::function<std::string()> readyText;
    // Runs a step right after the event being handled.
    std::function<void(std::function<void()>)> afterEvent;
  };
  SimpleRunnerPageController(KivEventBus& bus, BusyProvider& busy, Hooks hooks);
  SimpleRunnerPageModel& model() { return model_; }

 private:
  void resetPrimary();
  SimpleRunnerPageModel model_;
  BusyProvider& busy_;
  Hooks hooks_;
  std::vector<KivEventBus::Subscription> subscriptions_;
};
