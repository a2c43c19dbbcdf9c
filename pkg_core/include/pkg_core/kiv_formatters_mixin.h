#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text formats of the screens' log lines and optional inputs.
class KivFormattersMixin {
 public:
  // "--" below 1; otherwise the instant in the local time zone as
  // "2024-03-05 14:07:09.123". Beyond 8,640,000,000,000,000 ms throws
  // std::out_of_range.
  static std::string formatTimestamp(std::int64_t millisecondsSinceEpoch);
  // Absent for "", "--" and "null" (exactly); otherwise the text unchanged.
  static std::optional<std::string> nullForEmpty(std::string_view text);
};
