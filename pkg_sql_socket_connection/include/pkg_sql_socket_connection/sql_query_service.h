#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.h"
#include "pkg_local_services/child_process.h"
#include "pkg_rate_limit/kiv_timers.h"

// The local TCP ports that runner applications give the SQL bridge.
enum class SqlApplicationPorts { example };

// 10980 for `example`.
int portOf(SqlApplicationPorts port);
// "SqlApplicationPorts.example".
std::string toString(SqlApplicationPorts port);

// The SQL bridge "Quernlink.exe": found with its runtime "mono", started as
// a child process on the application's port, watched for a port conflict in
// its first output and stopped when the window closes. Nothing here blocks
// the user-interface thread: starting and stopping answer through callbacks
// on its main loop.
class SqlQueryService : public AbstractService {
 public:
  // The process's service: the bridge folder is found beside the program.
  static SqlQueryService& instance();

  // `programFolder`: the folder of the running executable; `bridgeFolderVariable`
  // stands in for PKG_SQL_SOCKET_CONNECTION; `pathVariable` for PATH.
  SqlQueryService(std::string programFolder, std::optional<std::string> bridgeFolderVariable,
                  std::optional<std::string> pathVariable, KivTimers& timers);

  // The folder of the bridge package: the desktop layout
  // (data/assets/packages/pkg_sql_socket_connection) or the bundle layout
  // (../Frameworks/App.framework/Resources/assets/packages/...) beside the
  // program, else "." or the variable's value; without a trailing "/".
  static std::string bridgeFolder(const std::string& programFolder,
                                  const std::optional<std::string>& bridgeFolderVariable);

  // True when "mono" and the bridge are both there; raises
  // LocalServiceNotPresentException with the runtime's install hint when
  // "mono" is not found.
  bool isPresent() override;
  const std::string& bridgePath() const { return bridgePath_; }

  // Starts the bridge on `port`; two seconds later `onStarted` gets its
  // process number, or -1 when it reported a port conflict (it is stopped
  // then) or is not running. Raises while unprobed or absent.
  void start(SqlApplicationPorts port, std::function<void(int pid)> onStarted);
  // Ends the bridge (termination signal) and answers two seconds later;
  // nothing without a running bridge.
  void stop(std::function<void()> onStopped = {});
  // Everything the bridge wrote so far, both outputs.
  const std::string& output() const { return output_->text; }

 private:
  struct Output {
    std::string text;
  };
  std::string programFolder_;
  std::optional<std::string> bridgeFolderVariable_;
  KivTimers& timers_;
  std::string bridgePath_;
  std::unique_ptr<ChildProcess> bridge_;
  std::shared_ptr<Output> output_ = std::make_shared<Output>();
  std::unique_ptr<KivTimer> startTimer_;
  std::unique_ptr<KivTimer> stopTimer_;
};
