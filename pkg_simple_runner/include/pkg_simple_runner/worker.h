#pragma once

#include <functional>
#include <memory>

#include "pkg_simple_runner/form_parameters_provider.h"
#include "pkg_simple_runner/worker_parameters.h"

class KivBuildContext;

// The application's job as the runner starts it: the parameters builder runs
// on the user-interface thread and returns the job's parameters (which carry
// the runner's port and texts through unchanged); the entry then runs with
// them on the worker thread and returns when the job is over.
struct Worker {
  using Callback = std::function<void(std::shared_ptr<WorkerParameters>)>;
  using ParametersCallback = std::function<std::shared_ptr<WorkerParameters>(
      KivBuildContext* context, FormParametersProvider& formParameters,
      const WorkerParameters& runner)>;
  Callback workerCallback;
  ParametersCallback workerParametersCallback;
};
