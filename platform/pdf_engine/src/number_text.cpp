/*
 * Converts numbers to and from text with to_chars and from_chars, which ignore the locale. Output
 * is fixed notation throughout, and non-finite values become 0; input must be one finite number
 * from start to end.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

namespace pdfengine {

std::string intText(long long value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void appendReal(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;
  // Rounding first lets tiny negatives end as zero: -0.0000001 rounds to -0, which equals 0 and is
  // written "0".
  const double rounded = std::round(value * 1e6) / 1e6;
  if (rounded == 0) {
    out += '0';
    return;
  }
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 6);
  char* end = result.ptr;
  char* dot = buffer;
  while (dot < end && *dot != '.') ++dot;
  if (dot < end) {
    while (end > dot && (end[-1] == '0')) --end;
    // 2.5 is printed as "2.500000" and cut to "2.5"; 3 is cut to "3.", so the bare dot goes too.
    if (end == dot + 1) end = dot;
  }
  out.append(buffer, end);
}

std::string realText(double value) {
  std::string out;
  appendReal(out, value);
  return out;
}

std::string shortestText(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";
  // Fixed notation of very large or very small doubles runs to over 300 characters.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::optional<double> parseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  // Must outlive the parsing below, since text may become a view of it.
  std::string buffer;
  // from_chars does not take ".5" or "-.5"; give it a leading zero.
  if (!text.empty() && text.front() == '.') {
    buffer = "0";
    buffer += text;
    text = buffer;
  } else if (text.size() > 1 && text[0] == '-' && text[1] == '.') {
    buffer = "-0";
    buffer += text.substr(1);
    text = buffer;
  }
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // A leftover tail fails the whole text, so "12pt" is no number, and "1e999" fails as out of
  // range.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan".
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace pdfengine
