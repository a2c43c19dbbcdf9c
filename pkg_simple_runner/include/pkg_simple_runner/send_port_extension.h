#pragma once

#include <exception>
#include <string>

#include "pkg_simple_runner/worker_events.h"

// Posting on the runner port. Each call posts and returns at once; none
// waits for the runner.
namespace SendPortExtension {

void sendError(const RunnerSendPort& port, const std::string& text, bool bold = false);
void sendWarning(const RunnerSendPort& port, const std::string& text, bool bold = false);
// An error as an ExceptionEvent; a thrown text or another value, and an
// error that cannot be posted, as error lines of its text form.
void sendException(const RunnerSendPort& port, std::exception_ptr error);
void sendBreadCrumb(const RunnerSendPort& port, const std::string& label);
void sendProgressSecondary(const RunnerSendPort& port, int current, int total);

}  // namespace SendPortExtension
