/*
 * Splits a message at its newlines into info log lines and flags those that start with '#'.
 */
#include "pkg_simple_runner/plain_text_lines.h"

std::vector<KivLogInfo> plainTextLogLines(const std::string& message) {
  std::vector<KivLogInfo> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = message.find('\n', start);
    // "a\n" gives "a" and an empty line; "" gives one empty line.
    const std::string line = message.substr(start, end == std::string::npos ? end : end - start);
    lines.emplace_back(ErrorSeverity::info, line, line.rfind('#', 0) == 0);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}
