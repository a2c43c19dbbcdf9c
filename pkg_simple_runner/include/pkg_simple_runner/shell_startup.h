#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pkg_local_services/brew_service.h"
#include "pkg_local_services/child_process.h"
#include "pkg_local_services/local_services.h"
#include "pkg_rate_limit/kiv_timers.h"
#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_sql_socket_connection/sql_query_service.h"

// Asks the package manager for outdated packages without holding up the
// window: "brew outdated" runs as a child process watched from the main
// loop, and `onOutdated` is called when it lists any package. A missing
// package manager means no reminder; one that does not answer within the
// time-out is killed and gives none either.
class PackageManagerCheck {
 public:
  enum class Outcome { asking, absent, upToDate, outdated, failed, timedOut };

  PackageManagerCheck(BrewService& brew, KivTimers& timers, std::chrono::milliseconds timeout,
                      std::function<void()> onOutdated);
  Outcome outcome() const { return outcome_; }

 private:
  void finish();
  Outcome outcome_ = Outcome::asking;
  std::string output_;
  std::function<void()> onOutdated_;
  std::unique_ptr<ChildProcess> process_;
  std::unique_ptr<KivTimer> deadline_;
};

// When the shell lets the runner page in: one second after start, or, for
// an application that requires the SQL bridge, once the bridge runs; a
// bridge that cannot take its port keeps the splash page and shows the
// error for 99 seconds.
class ShellReadyGate {
 public:
  struct Hooks {
    std::function<void(bool ready)> setReady;
    std::function<void()> navigate;
    // A red notice at the bottom of the window: text and duration.
    std::function<void(const std::string&, std::chrono::seconds)> showError;
    // The runner texts of the active language.
    std::function<std::shared_ptr<const SimpleRunnerText>()> texts;
  };

  ShellReadyGate(std::vector<LocalService> required, SqlApplicationPorts port, SqlQueryService& sql,
                 KivTimers& timers, Hooks hooks);
  void run();
  // The window is closing: stops the bridge when the application uses one.
  void onWindowClose();

 private:
  bool requiresBridge() const;
  void openAfterASecond();

  std::vector<LocalService> required_;
  SqlApplicationPorts port_;
  SqlQueryService& sql_;
  KivTimers& timers_;
  Hooks hooks_;
  std::unique_ptr<KivTimer> timer_;
};
