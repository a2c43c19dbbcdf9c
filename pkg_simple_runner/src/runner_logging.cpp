/*
 * Turns root logger records from WARNING up into text lines for a replaceable printer. The printer
 * first writes to standard error, and initRunnerLogging silences it. It is looked up for each
 * record, so one set later still gets the lines that follow.
 */
#include "pkg_simple_runner/runner_logging.h"

#include <ctime>
#include <iostream>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"

std::function<void(const std::string&)>& debugPrinter() {
  static std::function<void(const std::string&)> printer = [](const std::string& line) {
    std::cerr << line << '\n';
  };
  return printer;
}

namespace {

std::string localDateTime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count() %
      1'000'000;
  const std::string fraction = intToText(micros);
  // Pads the microseconds to six digits: 1234 becomes ".001234", where ".1234" would read as a
  // different time.
  return std::string(text) + "." + std::string(6 - fraction.size(), '0') + fraction;
}

}  // namespace

// A repeated call on the same thread resets the printer and the level but keeps the one
// subscription, so no line is printed twice.
void initRunnerLogging() {
  debugPrinter() = [](const std::string&) {};
  Logger& root = Logger::root();
  root.setLevel(Level::WARNING);
  // Loggers belong to their thread: the subscription does too, and so it ends
  // before the thread's loggers do.
  thread_local LogSubscription subscription = root.listen([](const LogRecord& record) {
    if (record.loggerName == "KivLogViewer") return;
    debugPrinter()(std::string(record.level.name()) + ": " + localDateTime(record.time) + ": " +
                   record.loggerName + ":" + record.message);
  });
}
