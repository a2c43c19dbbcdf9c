#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_state_management/kiv_build_context.h"
#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_state_management/kiv_task_queue.h"

// A screen tree driven by hand: tasks run and frames are drawn only when the
// test says so.
class ScreenTreeTest : public ::testing::Test {
 protected:
  KivManualTaskQueue tasks;
  KivTaskQueueScope taskScope{tasks};
  int frameRequests = 0;
  KivFrameScheduler scheduler{[this] { ++frameRequests; }};
  std::shared_ptr<KivBuildContext> root = KivBuildContext::createRoot(scheduler);

  // What happens between two events: the queued tasks, then a frame.
  void settle() {
    tasks.runAll();
    scheduler.runFrame();
  }
};

// A model that counts its notifications and remembers its disposal.
class Counter : public KivChangeNotifier {
 public:
  int value = 0;
  void increment() { add(1); }
  void add(int amount) {
    value += amount;
    notifyListeners();
  }
};

class Other : public KivChangeNotifier {
 public:
  std::string text = "a";
  void set(std::string next) {
    text = std::move(next);
    notifyListeners();
  }
};

// Collects the SEVERE lines of one logger while it lives.
class SevereLines {
 public:
  explicit SevereLines(const std::string& logger)
      : subscription_(Logger::get(logger).listen([this](const LogRecord& record) {
          if (record.level == Level::SEVERE) lines.push_back(record.message);
        })) {}
  std::vector<std::string> lines;

 private:
  LogSubscription subscription_;
};
