/*
 * Holds the runner page's progress numbers and changes them as events arrive on the bus. The
 * controller switches BusyProvider at once, but leaves the reset of the primary numbers to the
 * afterEvent hook. Progress events go straight into the model, whose setters notify the listeners.
 * The free functions derive from the same numbers what a view shows.
 */
#include "pkg_simple_runner/runner_page_model.h"

#include <algorithm>

#include "pkg_core/number_text.h"

void SimpleRunnerPageModel::setCurrent(int value) {
  if (current_ == value) return;
  current_ = value;
  notifyListeners();
}

void SimpleRunnerPageModel::setTotal(int value) {
  if (total_ == value) return;
  // A total below 1 is stored as 1, which also hides the counter.
  total_ = std::max(value, 1);
  notifyListeners();
}

void SimpleRunnerPageModel::setCurrentSecondary(int value) {
  if (currentSecondary_ == value) return;
  currentSecondary_ = value;
  notifyListeners();
}

void SimpleRunnerPageModel::setTotalSecondary(int value) {
  if (totalSecondary_ == value) return;
  totalSecondary_ = std::max(value, 1);
  notifyListeners();
}

std::optional<double> progressFraction(int current, int total) {
  // Tested before the division; an empty result means there is no value to show. 3 of 4 gives
  // 0.75, and 7 of 4 is capped at 1.
  if (total < 1 || current < 0) return std::nullopt;
  return std::clamp(static_cast<double>(current) / total, 0.0, 1.0);
}

std::string progressCounter(int current, int total) {
  return intToText(current) + " / " + intToText(total);
}

bool showsPrimaryCounter(const SimpleRunnerPageModel& model) {
  return model.total() > 1;
}

bool showsSecondaryBar(const SimpleRunnerPageModel& model) {
  return model.totalSecondary() > 1;
}

bool showsSecondaryCounter(const SimpleRunnerPageModel& model) {
  // Totals from 2 to 4999 get a counter; from 5000 on the bar stands alone.
  return model.totalSecondary() >= 2 && model.totalSecondary() < 5000;
}

SimpleRunnerPageController::SimpleRunnerPageController(KivEventBus& bus, BusyProvider& busy,
                                                       Hooks hooks)
    : busy_(busy), hooks_(std::move(hooks)) {
  subscriptions_.push_back(bus.on<BusyEvent>([this](const BusyEvent&) {
    busy_.setBusy(true);
    hooks_.afterEvent([this] { resetPrimary(); });
    hooks_.clearNotices();
  }));
  subscriptions_.push_back(bus.on<ReadyEvent>([this](const ReadyEvent&) {
    busy_.setBusy(false);
    // Clearing and showing share one step, in this order, so the ready notice is not wiped by its
    // own clearing.
    hooks_.afterEvent([this] {
      resetPrimary();
      hooks_.clearNotices();
      hooks_.showNotice(hooks_.readyText() + "...", 15);
    });
  }));
  subscriptions_.push_back(bus.on<ProgressEvent>([this](const ProgressEvent& event) {
    if (event.secondary) {
      model_.setCurrentSecondary(event.current);
      model_.setTotalSecondary(event.total);
    } else {
      model_.setCurrent(event.current);
      model_.setTotal(event.total);
    }
  }));
  // Nothing in this application shows progress images.
  subscriptions_.push_back(bus.on<ProgressImageEvent>([](const ProgressImageEvent&) {}));
}

void SimpleRunnerPageController::resetPrimary() {
  // 1 of 1 gives a full bar without a counter.
  model_.setCurrent(1);
  model_.setTotal(1);
}
