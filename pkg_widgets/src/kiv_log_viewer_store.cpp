/*
 * Keeps an ordered list of log lines that changes through two actions: add appends a line and
 * clear empties the list. The queries scan that list on each call and hand back copies, so callers
 * can't alter it. News of changes goes through a throttler built with 100 ms.
 */
#include "pkg_widgets/kiv_log_viewer_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "pkg_core_ui/kiv_file_replace.h"
#include "pkg_rate_limit/kiv_debouncer.h"

using namespace std::chrono_literals;

KivLogViewerStore::KivLogViewerStore(KivTimers& timers)
    : KivStore([&timers](KivStream<KivStore*> source) {
        // The timers are captured by reference, so they must outlive this function's use.
        return KivThrottler<KivStore*>(100ms, timers).bind(std::move(source));
      }) {
  triggerOnActionV2(actions.add, [this](const KivLogInfo& line) { lines_.push_back(line); });
  triggerOnActionV2(actions.clear, [this] { lines_.clear(); });
}

bool KivLogViewerStore::hasErrors() const {
  return std::any_of(lines_.begin(), lines_.end(), [](const KivLogInfo& line) {
    return line.severity() == ErrorSeverity::error;
  });
}

bool KivLogViewerStore::hasWarnings() const {
  return std::any_of(lines_.begin(), lines_.end(), [](const KivLogInfo& line) {
    return line.severity() == ErrorSeverity::warning;
  });
}

std::vector<KivLogInfo> KivLogViewerStore::errors() const {
  return withSeverity(ErrorSeverity::error);
}

std::vector<KivLogInfo> KivLogViewerStore::warnings() const {
  return withSeverity(ErrorSeverity::warning);
}

std::vector<KivLogInfo> KivLogViewerStore::withSeverity(ErrorSeverity severity) const {
  std::vector<KivLogInfo> found;
  std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(found),
               [severity](const KivLogInfo& line) { return line.severity() == severity; });
  return found;
}

// Returns the newest lines, oldest of them first. With 5 lines, a limit of 2.7 gives the last 2,
// and 0.5 or a negative limit gives none.
std::vector<KivLogInfo> KivLogViewerStore::fetchAll(double limit) const {
  // NaN and large limits leave here, which keeps the cast below in range.
  if (std::isnan(limit) || limit >= static_cast<double>(lines_.size())) return lines_;
  std::size_t count = limit < 1 ? 0 : static_cast<std::size_t>(limit);
  return std::vector<KivLogInfo>(lines_.end() - static_cast<std::ptrdiff_t>(count), lines_.end());
}

void KivLogViewerStore::writeToFile(const std::filesystem::path& file) const {
  std::string text;
  // A newline follows the last line too; an empty store writes empty text.
  for (const KivLogInfo& line : lines_) text += line.toString() + "\n";
  namespace fs = std::filesystem;
  kivReplaceFileContent(file, text,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
}
