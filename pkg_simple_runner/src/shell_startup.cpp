/*
 * Handles two start-up steps with timers and callbacks: a check for outdated Homebrew packages,
 * and the gate that decides when the runner page opens. PackageManagerCheck starts its child
 * process in the constructor and keeps the result in outcome_. ShellReadyGate starts the SQL
 * bridge only when the required services include it, and reports through its hooks. Their
 * callbacks capture this, so neither object may move while a process or timer is running.
 */
#include "pkg_simple_runner/shell_startup.h"

#include <algorithm>
#include <sstream>

#include "pkg_core/kiv_logger.h"
#include "pkg_local_services/local_service_not_present_exception.h"

PackageManagerCheck::PackageManagerCheck(BrewService& brew, KivTimers& timers,
                                         std::chrono::milliseconds timeout,
                                         std::function<void()> onOutdated)
    : onOutdated_(std::move(onOutdated)) {
  try {
    brew.isPresent();
  } catch (const LocalServiceNotPresentException&) {
    outcome_ = Outcome::absent;
    return;
  }
  try {
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{brew.executable(), "outdated"},
        [this](const std::string& piece, bool errorOutput) {
          if (!errorOutput) output_ += piece;
        },
        [this] { finish(); });
  } catch (const std::exception& error) {
    Logger::get("BrewService").warning(error.what());
    outcome_ = Outcome::failed;
    return;
  }
  deadline_ = timers.start(timeout, [this] {
    outcome_ = Outcome::timedOut;
    process_.reset();  // kills it
  });
}

void PackageManagerCheck::finish() {
  // The deadline goes first, so that a late timeout does not replace the outcome set below.
  deadline_.reset();
  std::istringstream lines(output_);
  bool listed = false;
  // One non-empty line is enough: a single package name counts as outdated, while no output or
  // only blank lines count as up to date.
  for (std::string line; std::getline(lines, line);) listed = listed || !line.empty();
  outcome_ = listed ? Outcome::outdated : Outcome::upToDate;
  if (listed && onOutdated_) onOutdated_();
}

ShellReadyGate::ShellReadyGate(std::vector<LocalService> required, SqlApplicationPorts port,
                               SqlQueryService& sql, KivTimers& timers, Hooks hooks)
    : required_(std::move(required)),
      port_(port),
      sql_(sql),
      timers_(timers),
      hooks_(std::move(hooks)) {}

bool ShellReadyGate::requiresBridge() const {
  return std::find(required_.begin(), required_.end(), LocalService::sqlQuery) != required_.end();
}

void ShellReadyGate::openAfterASecond() {
  timer_ = timers_.start(std::chrono::seconds(1), [this] {
    hooks_.setReady(true);
    hooks_.navigate();
  });
}

void ShellReadyGate::run() {
  if (!requiresBridge()) {
    openAfterASecond();
    return;
  }
  bool present = false;
  try {
    present = sql_.isPresent();
  } catch (const LocalServiceNotPresentException&) {
    // Start-up has shown the failure screen for a missing runtime already;
    // should the gate still be reached, the page opens without a bridge.
  }
  if (!present) {
    openAfterASecond();
    return;
  }
  hooks_.setReady(false);
  // A pid above 0 means ready. A pid of 0 still navigates, but with ready left false. A negative
  // pid does not navigate: after one second the address-in-use error is shown for 99 seconds.
  sql_.start(port_, [this](int pid) {
    hooks_.setReady(pid > 0);
    if (pid < 0) {
      timer_ = timers_.start(std::chrono::seconds(1), [this] {
        hooks_.showError(hooks_.texts()->sqlServiceAddressInUse(), std::chrono::seconds(99));
      });
    } else {
      hooks_.navigate();
    }
  });
}

void ShellReadyGate::onWindowClose() {
  if (!requiresBridge()) return;
  try {
    if (sql_.isPresent()) sql_.stop();
  } catch (const LocalServiceNotPresentException&) {
  }
}
