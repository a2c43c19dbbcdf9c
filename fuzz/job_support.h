#pragma once

#include <filesystem>

#include "pellmoor/pellmoor_text.h"
#include "pellmoor/pellmoor_worker_parameters.h"
#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_simple_runner/worker_events.h"
#include "ui_engine/message_port.h"

namespace fuzz {

// The parameters of a job on a project folder; what the job sends is
// collected by the port and dropped with it.
struct Job {
  explicit Job(const std::filesystem::path& projectRoot)
      : parameters(port.sendPort(), lookupSimpleRunnerText("en_US"), lookupPellmoorText("en_US")) {
    parameters.projectRoot = projectRoot;
  }

  ui_engine::ReceivePort<RunnerMessage> port;
  PellmoorWorkerParameters parameters;
};

}  // namespace fuzz
