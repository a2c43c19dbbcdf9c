/*
 * Makes a log entry with a fresh id and its creation time as text; the log viewer compares ids to
 * notice a store that was cleared and filled again.
 */
#include "pkg_widgets/kiv_log_info.h"

#include <chrono>
#include <utility>

#include "pkg_core/kiv_formatters_mixin.h"
#include "pkg_core/kiv_uuid_factory.h"

namespace {

std::int64_t nowInMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

KivLogInfo::KivLogInfo(ErrorSeverity severity, std::string message, bool bold)
    : id_(KivUuidFactory::instance().v4()),
      time_(KivFormattersMixin::formatTimestamp(nowInMilliseconds())),
      message_(std::move(message)),
      severity_(severity),
      bold_(bold) {}
