/*
 * Gives a worker its own port for abort requests and a thread that answers them, so a request is
 * taken even while the job itself is busy.
 */
#include "pkg_simple_runner/worker_port.h"

#include "pkg_simple_runner/send_port_extension.h"

WorkerPort::WorkerPort(const WorkerParameters& parameters) {
  parameters.sendPort.send(RegisterEvent{port_.sendPort()});
  listener_ = std::thread([this, runnerPort = parameters.sendPort, text = parameters.text] {
    listen(runnerPort, text);
  });
}

WorkerPort::~WorkerPort() {
  // Close has to come before join: the listener leaves its loop only when receive reports the end.
  port_.close();
  listener_.join();
}

void WorkerPort::listen(RunnerSendPort runnerPort, std::shared_ptr<const SimpleRunnerText> text) {
  while (port_.receive()) {
    // The flag is up before the runner can read the answer.
    aborted_ = true;
    SendPortExtension::sendError(runnerPort, text->abortProcessing());
  }
}
