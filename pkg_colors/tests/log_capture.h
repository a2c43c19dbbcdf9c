#pragma once

#include <string>
#include <vector>

#include <pkg_core/kiv_logger.h>

// Collects the lines of the "Colors" logger while it lives, with INFO let through.
class ColorsLogCapture {
 public:
  ColorsLogCapture() : logger_(Logger::get("Colors")) {
    logger_.setLevel(Level::INFO);
    subscription_ =
        logger_.listen([this](const LogRecord& record) { lines.push_back(record.message); });
  }
  ~ColorsLogCapture() { logger_.setLevel(std::nullopt); }

  std::vector<std::string> lines;

 private:
  Logger& logger_;
  LogSubscription subscription_;
};
