#pragma once

#include <memory>

#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_simple_runner/worker_events.h"

// What the runner hands the worker for one run: the runner port and the
// runner texts of the language active at the run's start. The application's
// parameters derive from it and carry both fields through unchanged.
struct WorkerParameters {
  WorkerParameters(RunnerSendPort sendPort, std::shared_ptr<const SimpleRunnerText> text)
      : sendPort(std::move(sendPort)), text(std::move(text)) {}
  virtual ~WorkerParameters() = default;

  RunnerSendPort sendPort;
  std::shared_ptr<const SimpleRunnerText> text;
};
