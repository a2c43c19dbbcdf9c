#pragma once

#include <string>

#include "pkg_core/print_file_enums.h"

// One line of the operator's log, fixed when made: a fresh id, the local time
// of making ("2026-09-29 13:04:05.007"), the message, its severity and
// whether it shows bold. Made on either thread; copies cross between them.
class KivLogInfo {
 public:
  KivLogInfo(ErrorSeverity severity, std::string message, bool bold = false);

  const std::string& id() const { return id_; }
  const std::string& time() const { return time_; }
  const std::string& message() const { return message_; }
  ErrorSeverity severity() const { return severity_; }
  bool bold() const { return bold_; }

  // The line of the run's log file: time, two blanks, message.
  std::string toString() const { return time_ + "  " + message_; }

 private:
  std::string id_;
  std::string time_;
  std::string message_;
  ErrorSeverity severity_;
  bool bold_;
};
