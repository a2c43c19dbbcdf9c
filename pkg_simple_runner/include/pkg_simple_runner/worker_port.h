#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "pkg_simple_runner/worker_parameters.h"

// The worker's own port, open while its job runs. Opening it announces it to
// the runner with a RegisterEvent (the worker's first message); an
// AbortEvent from the runner posts the error line "Abort processing" of the
// run's texts and sets the abort flag, which the job tests at its checks.
// Destroying it closes the port.
class WorkerPort {
 public:
  explicit WorkerPort(const WorkerParameters& parameters);
  ~WorkerPort();
  WorkerPort(const WorkerPort&) = delete;
  WorkerPort& operator=(const WorkerPort&) = delete;

  bool isAborted() const { return aborted_.load(); }

 private:
  void listen(RunnerSendPort runnerPort, std::shared_ptr<const SimpleRunnerText> text);

  ui_engine::ReceivePort<AbortEvent> port_;
  std::atomic<bool> aborted_{false};
  std::thread listener_;
};
