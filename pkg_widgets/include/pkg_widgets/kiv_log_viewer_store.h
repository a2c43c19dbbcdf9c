#pragma once

#include <filesystem>
#include <limits>
#include <vector>

#include "pkg_flux/kiv_action.h"
#include "pkg_flux/kiv_store.h"
#include "pkg_rate_limit/kiv_timers.h"
#include "pkg_widgets/kiv_log_info.h"

// The two actions that feed the operator log.
struct KivLogViewerActions {
  KivAction<KivLogInfo> add;
  KivAction<> clear;
};

// The lines of the current run, oldest first. The store subscribes to its
// actions when made, so it has taken a line in before any listener that
// subscribes later (such as the log's view) runs. Its change stream passes at
// most one change per 100 ms window (the first at once, the last at the end).
class KivLogViewerStore : public KivStore {
 public:
  // `timers` pace the change stream and must outlive the store.
  explicit KivLogViewerStore(KivTimers& timers);

  KivLogViewerActions actions;

  const std::vector<KivLogInfo>& lines() const { return lines_; }
  bool isEmpty() const { return lines_.empty(); }
  bool hasErrors() const;
  bool hasWarnings() const;
  std::vector<KivLogInfo> errors() const;
  std::vector<KivLogInfo> warnings() const;

  // The last `limit` lines (truncated to a whole number), oldest first; all
  // of them for infinity or not-a-number.
  std::vector<KivLogInfo> fetchAll(double limit = std::numeric_limits<double>::infinity()) const;

  // Replaces the file's content by one line per log line (its text form and
  // a line feed), UTF-8. Failures throw std::filesystem::filesystem_error and
  // leave the file as it was.
  void writeToFile(const std::filesystem::path& file) const;

 private:
  std::vector<KivLogInfo> withSeverity(ErrorSeverity severity) const;

  std::vector<KivLogInfo> lines_;
};
