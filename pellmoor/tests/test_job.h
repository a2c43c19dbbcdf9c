#pragma once

#include <filesystem>
#include <string>

#include "pellmoor/pellmoor_worker_parameters.h"
#include "pkg_simple_runner/worker_events.h"
#include "ui_engine/message_port.h"

// The parameters of a job on a project folder, with a port that collects
// what the job would send to the runner.
struct TestJob {
  explicit TestJob(const std::filesystem::path& projectRoot, const std::string& locale = "en_US")
      : parameters(port.sendPort(), lookupSimpleRunnerText(locale), lookupPellmoorText(locale)) {
    parameters.projectRoot = projectRoot;
    parameters.customer = CustomerExtension::fromPath(projectRoot.string());
  }

  ui_engine::ReceivePort<RunnerMessage> port;
  PellmoorWorkerParameters parameters;
};
