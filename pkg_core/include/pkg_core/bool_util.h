#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Yes/no flags from spreadsheet cells and settings.
class BoolUtil {
 public:
  // True when the value's text form, trimmed, is one of "true", "1", "x",
  // "ja", "j", "yes", "y", "waar" (letter case ignored); absent counts as "".
  static bool parse(std::string_view text);
  static bool parse(const char* text) { return parse(std::string_view(text)); }
  static bool parse(const std::string& text) { return parse(std::string_view(text)); }
  static bool parse(const std::optional<std::string>& text);
  static bool parse(bool value);
  static bool parse(std::int64_t value);
  static bool parse(int value) { return parse(static_cast<std::int64_t>(value)); }
  static bool parse(double value);
};
