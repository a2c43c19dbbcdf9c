#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pellmoor/pellmoor_worker_parameters.h"
#include "pkg_simple_runner/worker_events.h"
#include "ui_engine/message_port.h"
#include "ui_engine/worker_thread.h"

// Runs the production job without a screen: the worker entry on a worker
// thread of its own, with a runner port whose every message is collected in
// the order posted, and the abort that the runner would send to the worker
// port the job registered. Tests, benchmarks and the screens drive the job
// through it.
class JobDriver {
 public:
  using Entry = std::function<void(const PellmoorWorkerParameters&)>;

  // What one run posted, and what its entry threw (null when it completed).
  struct Result {
    std::vector<RunnerMessage> messages;
    std::exception_ptr error;
  };

  JobDriver();
  // Lets a running job finish first.
  ~JobDriver();
  JobDriver(const JobDriver&) = delete;
  JobDriver& operator=(const JobDriver&) = delete;

  // Parameters whose runner port is this driver's, with the runner and
  // application texts of the locale ("en_US", "nl_NL") and the customer of
  // the project folder's path.
  PellmoorWorkerParameters parameters(const std::filesystem::path& projectRoot,
                                      const std::string& locale = "en_US") const;

  // Starts the entry (the product's worker entry unless another is given)
  // with a copy of the parameters on the worker thread and returns at once.
  // One run at a time: a run must have been waited for before the next.
  void start(const PellmoorWorkerParameters& parameters, Entry entry = {});
  // Blocks until the running job has posted a message that passes `test`.
  // False when the job ended without one.
  bool waitFor(const std::function<bool(const RunnerMessage&)>& test);
  // Sends the abort event to the worker port the running job registered.
  // False when none is registered or it is closed already.
  bool abort();
  // Blocks until the entry has returned or thrown and everything it posted
  // is collected.
  Result wait();
  // start and wait.
  Result run(const PellmoorWorkerParameters& parameters, Entry entry = {});

 private:
  void collect();

  ui_engine::ReceivePort<RunnerMessage> runnerPort_;
  // Posted by the worker thread after the entry; never posted by a job.
  const std::string endOfRun_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RunnerMessage> messages_;
  std::exception_ptr error_;
  bool running_ = false;
  std::thread collector_;
  std::unique_ptr<ui_engine::WorkerThread> worker_;
};

// A message as one line of text, for comparing runs: "text: .",
// "info*: <bold info>", "warning: ...", "error: ...", "progress 1/2",
// "secondary 3/7", "crumb: Preparing", "register", "exception: <text form>",
// "clear", "abort".
std::string describeMessage(const RunnerMessage& message);
