#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_core/kiv_build_version.h"
#include "pkg_simple_runner/worker_events.h"
#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_widgets/kiv_log_viewer_store.h"

// The runner's model: the breadcrumbs and the operator log of the current
// run (both process-wide, made at first use on the user-interface thread and
// kept for the life of the process), the registered abort port and the
// aborting flag.
class WorkerRunnerModel : public KivChangeNotifier {
 public:
  // The bar shows at most this many entries.
  static constexpr std::size_t kMaxCrumbs = 6;

  explicit WorkerRunnerModel(const KivBuildVersion& buildVersion);

  static KivLogViewerStore& store();
  static const std::vector<BreadCrumbItem>& crumbs();

  // The first line of a run's log: package/version/user@host (linux).
  const std::string& logHeader() const { return logHeader_; }

  // Appends a crumb; past six entries the front becomes "..." followed by
  // the five latest.
  void addCrumb(BreadCrumbItem item);
  void addLogInfo(const KivLogInfo& line);
  // Aborting off (without a notification of its own), log and crumbs
  // emptied, one notification; the abort port is kept.
  void clear();

  bool aborting() const { return aborting_; }
  void setAborting(bool value);
  const std::optional<ui_engine::SendPort<AbortEvent>>& abortPort() const { return abortPort_; }
  void setAbortPort(std::optional<ui_engine::SendPort<AbortEvent>> port);

  // The error and warning lines added since the log was last cleared, as
  // the store holds them once its queued additions have run.
  bool hasErrors() const;
  bool hasWarnings() const;
  std::vector<KivLogInfo> linesOf(ErrorSeverity severity) const;

 private:
  std::string logHeader_;
  bool aborting_ = false;
  std::optional<ui_engine::SendPort<AbortEvent>> abortPort_;
};
