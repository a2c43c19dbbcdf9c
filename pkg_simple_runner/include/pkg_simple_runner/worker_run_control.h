#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pkg_rate_limit/kiv_timers.h"
#include "pkg_simple_runner/kiv_event_bus.h"
#include "pkg_simple_runner/runner_providers.h"
#include "pkg_simple_runner/worker.h"
#include "pkg_simple_runner/worker_runner_model.h"

class KivBuildContext;

// "--" for no time; else hours, two-digit minutes and seconds with six
// decimals: 65 250 ms gives "0:01:05.250000".
std::string formattedRunDuration(std::int64_t milliseconds);

// Runs the application's job: Start hands it to the process's worker thread
// with a fresh runner port, every message of that port is handled here on
// the user-interface thread in the order posted, and the run ends with its
// closing lines, the ready notice and the run's log file, or with the
// failure report. Nothing here waits for the worker.
class WorkerRunControl {
 public:
  struct Environment {
    KivEventBus& bus;
    WorkerRunnerModel& model;
    QueueProvider& queue;
    CanForwardToProvider& canForwardTo;
    Worker worker;
    // The runner texts of the language active now.
    std::function<std::shared_ptr<const SimpleRunnerText>()> currentTexts;
    // Shows an exception's headline in the window's toast overlay.
    std::function<void(const std::string&)> showToast;
    KivTimers& timers;
    // Handed to the application's parameters builder; may be null.
    KivBuildContext* context = nullptr;
  };

  explicit WorkerRunControl(Environment environment);
  // Asks the worker of a run still under way to stop.
  ~WorkerRunControl();
  WorkerRunControl(const WorkerRunControl&) = delete;
  WorkerRunControl& operator=(const WorkerRunControl&) = delete;

  // The Start button.
  void process(FormParametersProvider& formParameters);
  // The Abort button.
  void abort();

  // Runs whose port is still open (a run's port stays open for five seconds
  // after its end).
  std::size_t openRuns() const { return runs_.size(); }

 private:
  struct Run;
  void onEvent(Run& run, RunnerMessage message);
  void done(Run& run);
  void onError(Run& run, std::exception_ptr error);
  void ended(Run& run);
  void writeRunLog(Run& run);
  void showException(const ExceptionEvent& event);
  Run* find(std::uint64_t id);

  Environment env_;
  std::vector<std::unique_ptr<Run>> runs_;
  std::uint64_t nextRun_ = 1;
  std::uint64_t currentRun_ = 0;
  std::vector<KivEventBus::Subscription> subscriptions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
