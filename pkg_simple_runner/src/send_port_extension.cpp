/*
 * Wraps exceptions, log lines, breadcrumbs and progress into the item types that RunnerSendPort
 * carries. Only sendException looks at the result of send, because it alone has another route to
 * fall back on.
 */
#include "pkg_simple_runner/send_port_extension.h"

#include <vector>

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

namespace SendPortExtension {

void sendError(const RunnerSendPort& port, const std::string& text, bool bold) {
  port.send(KivLogInfo(ErrorSeverity::error, text, bold));
}

void sendWarning(const RunnerSendPort& port, const std::string& text, bool bold) {
  port.send(KivLogInfo(ErrorSeverity::warning, text, bold));
}

void sendException(const RunnerSendPort& port, std::exception_ptr error) {
  WorkerException exception(std::move(error));
  // When this is not an error, or the port does not take the event, the exception goes out as
  // text, one error entry per line. A line break at the end of the text adds an empty entry.
  if (exception.isError() && port.send(ExceptionEvent{exception})) return;
  for (const auto& line : splitLines(exception.toString())) sendError(port, line);
}

void sendBreadCrumb(const RunnerSendPort& port, const std::string& label) {
  port.send(BreadCrumbItem{label});
}

void sendProgressSecondary(const RunnerSendPort& port, int current, int total) {
  port.send(ProgressEvent{current, total, true});
}

}  // namespace SendPortExtension
