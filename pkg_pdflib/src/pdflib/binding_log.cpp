/*
 * Sends log lines to the current thread's active Capture if there is one, whatever their level,
 * and otherwise to std::clog from warning level up. The helpers ask isLoggable before they build a
 * text, so a line that would be dropped costs little.
 */
#include "pkg_pdflib/binding_log.h"

#include <iostream>

namespace binding_log {

namespace {
thread_local Capture* activeCapture = nullptr;
constexpr int kRootLevel = 900;  // WARNING
}  // namespace

// Captures nest: the new one takes over and its destructor puts the previous one back. They must
// therefore be destroyed in reverse order, on the thread that made them.
Capture::Capture() : previous_(activeCapture) {
  activeCapture = this;
}
Capture::~Capture() {
  activeCapture = previous_;
}

// Both name and level must match exactly; lines of higher levels are not included.
std::vector<std::string> Capture::linesOf(std::string_view logger, int level) const {
  std::vector<std::string> result;
  for (const auto& line : lines) {
    if (line.logger == logger && line.level == level) result.push_back(line.text);
  }
  return result;
}

bool isLoggable(std::string_view, int level) {
  return activeCapture != nullptr || level >= kRootLevel;
}

void log(std::string_view logger, int level, const std::string& line) {
  if (activeCapture != nullptr) {
    activeCapture->lines.push_back({std::string(logger), level, line});
    return;
  }
  if (level >= kRootLevel) std::clog << logger << ": " << line << '\n';
}

void trace(std::string_view logger, std::string_view context) {
  if (!isLoggable(logger, kInfo)) return;
  log(logger, kInfo, std::string(context));
}

void trace(std::string_view logger, std::string_view context, std::string_view message) {
  if (!isLoggable(logger, kInfo)) return;
  log(logger, kInfo, std::string(context) + "(" + std::string(message) + ")");
}

void finest(std::string_view logger, std::string_view caller, std::string_view message) {
  if (!isLoggable(logger, kFinest)) return;
  log(logger, kFinest, std::string(caller) + "(" + std::string(message) + ")");
}

void error(std::string_view logger, std::string_view caller, std::string_view message) {
  if (!isLoggable(logger, kSevere)) return;
  log(logger, kSevere, std::string(caller) + "(" + std::string(message) + ")");
}

}  // namespace binding_log
