#include "pkg_simple_runner/plain_text_lines.h"

std::vector<KivLogInfo> plainTextLogLines(const std::string& message,
                                          const SimpleRunnerText& texts) {
  const std::string errorWord = texts.error();
  const bool messageIsError = message.rfind(errorWord, 0) == 0;
  std::vector<KivLogInfo> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = message.find('\n', start);
    const std::string line = message.substr(start, end == std::string::npos ? end : end - start);
    const bool isError = messageIsError || line.find(errorWord) != std::string::npos;
    const bool bold = isError || line.rfind('#', 0) == 0;
    lines.emplace_back(isError ? ErrorSeverity::error : ErrorSeverity::info, line, bold);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}
