#pragma once

#include <string>
#include <string_view>
#include <vector>

// The log lines of the engine binding, on named loggers with numeric levels.
namespace binding_log {

inline constexpr int kFinest = 300;
inline constexpr int kInfo = 800;
inline constexpr int kSevere = 1000;

bool isLoggable(std::string_view logger, int level);
void log(std::string_view logger, int level, const std::string& line);

// Tracing of an operation: `context`, then "(" message ")" when a message is
// given; built only when INFO is loggable.
void trace(std::string_view logger, std::string_view context);
void trace(std::string_view logger, std::string_view context, std::string_view message);
// caller + "(" + message + ")" at FINEST or SEVERE.
void finest(std::string_view logger, std::string_view caller, std::string_view message);
void error(std::string_view logger, std::string_view caller, std::string_view message);

// While alive, receives every line logged on this thread at any level.
class Capture {
 public:
  struct Line {
    std::string logger;
    int level;
    std::string text;
  };
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<std::string> linesOf(std::string_view logger, int level) const;
  std::vector<Line> lines;

 private:
  Capture* previous_;
};

}  // namespace binding_log
