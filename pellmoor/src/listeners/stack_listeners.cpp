#include "pellmoor/stack_listeners.h"

#include <algorithm>

#include "pkg_core/file_extension.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_widgets/kiv_log_info.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

void StackTaskListener::onTaskProgression(int index, int count) {
  SendPortExtension::sendProgressSecondary(parameters_.sendPort, index, count);
}

void StackTaskListener::onTaskFileCreated(const File& file) {
  const std::string& path = file.path();
  // The path from the project folder's name on.
  const std::string parent =
      DirectoryExtension::resolvedPath(Directory(parameters_.projectRoot.string() + "/.."));
  const std::string resolved = FileExtension::resolvedPath(file);
  const std::string relative = resolved.substr(std::min(parent.size(), resolved.size()));

  const SimpleRunnerText& text = *parameters_.text;
  std::string line;
  if (contains(path, "/topvellen_")) {
    line = text.createdTopvel(relative);
  } else if (contains(path, "/vergaren")) {
    if (contains(path, "etiketten")) {
      line = text.createdEtiketten(relative);
    } else if (contains(path, "picklists")) {
      line = text.createdPicklists(relative);
    } else {
      return;  // the overviews are not reported
    }
  } else {
    line = text.createdStack(relative);
  }
  // A created file is news, whatever words its path holds: sent as an info
  // line, so the runner does not read an "Error" folder as a failure.
  parameters_.sendPort.send(KivLogInfo(ErrorSeverity::info, line));
}

void StackControllerListener::onControllerError(const std::string& message) {
  SendPortExtension::sendError(parameters_.sendPort, "Error: " + message);
}
