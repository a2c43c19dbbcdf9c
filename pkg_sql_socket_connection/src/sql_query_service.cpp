/*
 * Finds the runtime and the bridge, runs them as one child process and reports the outcome through
 * timers. isPresent comes first, since it fills in the two paths that start passes to the child.
 * The child's output gathers in a shared buffer, which the start timer searches for a port
 * conflict before it answers. A conflict leads into stop, which takes the child out of `bridge_`.
 */
#include "pkg_sql_socket_connection/sql_query_service.h"

#include <cstdlib>
#include <filesystem>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_local_services/local_service_not_present_exception.h"

namespace {

constexpr auto kSettle = std::chrono::seconds(2);

// Removes one slash per pass and searches again, so "a///b" becomes "a//b" and then "a/b".
std::string withoutDoubleSlashes(std::string path) {
  for (auto at = path.find("//"); at != std::string::npos; at = path.find("//")) {
    path.erase(at, 1);
  }
  return path;
}

std::string monoAddress() {
  const char* value = std::getenv("KIV_MONO_ADDRESS");
  return value ? value : "https://www.mono-project.com/download/stable/";
}

// Linux keeps a link to the running executable here; if it can't be read, the current folder is
// used.
std::string ownProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : program.parent_path().string();
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int portOf(SqlApplicationPorts) {
  return 10980;
}

std::string toString(SqlApplicationPorts) {
  return "SqlApplicationPorts.example";
}

SqlQueryService& SqlQueryService::instance() {
  // Declared before `service`, which keeps a reference to it, so it is also destroyed after it.
  static KivGlibTimers timers;
  static SqlQueryService service(ownProgramFolder(), environment("PKG_SQL_SOCKET_CONNECTION"),
                                 std::nullopt, timers);
  return service;
}

SqlQueryService::SqlQueryService(std::string programFolder,
                                 std::optional<std::string> bridgeFolderVariable,
                                 std::optional<std::string> pathVariable, KivTimers& timers)
    : AbstractService("SqlQueryService", {}, std::move(pathVariable)),
      programFolder_(std::move(programFolder)),
      bridgeFolderVariable_(std::move(bridgeFolderVariable)),
      timers_(timers) {}

std::string SqlQueryService::bridgeFolder(const std::string& programFolder,
                                          const std::optional<std::string>& bridgeFolderVariable) {
  const std::string package = "assets/packages/pkg_sql_socket_connection";
  std::string result = ".";
  for (const char* layout : {"data", "../Frameworks/App.framework/Resources"}) {
    const std::string candidate =
        withoutDoubleSlashes(programFolder + "/" + std::string(layout) + "/" + package);
    if (std::filesystem::is_directory(candidate)) {
      result = candidate;
      break;
    }
  }
  // The variable counts only when neither layout exists.
  if (result == "." && bridgeFolderVariable) result = *bridgeFolderVariable;
  if (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

bool SqlQueryService::isPresent() {
  if (present_) return *present_;
  // Set before the search, so after the exception below a second call returns false instead of
  // raising again.
  present_ = false;
  const auto mono = lookUp("mono");
  if (!mono) {
    throw LocalServiceNotPresentException(
        "Go to '" + monoAddress() +
        "' and follow the directions to install the Mono .NET framework.");
  }
  executable_ = *mono;
  present_ = fileExistsAt(executable_);
  if (!*present_) return false;
  bridgePath_ = bridgeFolder(programFolder_, bridgeFolderVariable_) + "/bin/linux/Quernlink.exe";
  present_ = fileExistsAt(bridgePath_);
  return *present_;
}

void SqlQueryService::start(SqlApplicationPorts port, std::function<void(int pid)> onStarted) {
  requirePresent();
  output_->text.clear();
  // The callback holds its own share of the buffer, so it stays valid for output that arrives
  // later than the service lives.
  bridge_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{executable_, bridgePath_, intToText(portOf(port))},
      [output = output_](const std::string& piece, bool) {
        output->text += piece;
        Logger::get("SqlQueryService").finest(piece);
      });
  startTimer_ = timers_.start(kSettle, [this, onStarted = std::move(onStarted)] {
    const std::string& seen = output_->text;
    const bool conflict = seen.find("Address already in use") != std::string::npos ||
                          seen.find("System.Net.Sockets.SocketException") != std::string::npos;
    // Looks at `bridge_` only when called. After a conflict stop has already emptied it, so the
    // answer is -1.
    auto answer = [this, onStarted] {
      if (onStarted) onStarted(bridge_ && bridge_->running() ? bridge_->pid() : -1);
    };
    if (conflict) {
      stop(answer);
    } else {
      answer();
    }
  });
}

void SqlQueryService::stop(std::function<void()> onStopped) {
  // Without a process there is nothing to wait for, so the answer comes at once, inside this call.
  if (!bridge_ || bridge_->pid() == -1) {
    if (onStopped) onStopped();
    return;
  }
  // A failed signal is only logged; the callback still follows after the wait.
  if (!bridge_->terminate()) {
    Logger::get("SqlQueryService").severe("SqlQueryService could not be killed...");
  }
  // The watcher stays until the wait is over, so the bridge's end is seen.
  std::shared_ptr<ChildProcess> ending(bridge_.release());
  // `bridge_` is empty from here on, so a second stop answers at once and a new start does not
  // touch the ending process.
  stopTimer_ = timers_.start(kSettle, [ending, onStopped = std::move(onStopped)] {
    if (onStopped) onStopped();
  });
}
