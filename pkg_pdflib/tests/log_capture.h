/*
 * Collects the records of one logger for as long as the object lives: construction changes the
 * level and subscribes, and destruction cancels the subscription before it restores the earlier
 * level.
 */
#pragma once

#include <string>
#include <vector>

#include "pkg_core/kiv_logger.h"

// Opens one named logger down to FINEST for the test and keeps its lines.
class LogCapture {
 public:
  explicit LogCapture(const std::string& loggerName)
      : logger_(Logger::get(loggerName)), previous_(logger_.level()) {
    logger_.setLevel(Level::FINEST);
    // The listener holds this object's address, so a copy or move would leave it writing to the
    // wrong object; copying is therefore deleted below.
    subscription_ = logger_.listen([this](const LogRecord& record) { records_.push_back(record); });
  }
  ~LogCapture() {
    subscription_.cancel();
    logger_.setLevel(previous_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines(Level level) const {
    std::vector<std::string> result;
    for (const auto& record : records_) {
      if (record.level == level) result.push_back(record.message);
    }
    return result;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (const auto& record : records_) result.push_back(record.message);
    return result;
  }
  void clear() { records_.clear(); }

 private:
  Logger& logger_;
  Level previous_;
  LogSubscription subscription_;
  std::vector<LogRecord> records_;
};
