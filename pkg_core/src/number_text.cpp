#include "pkg_core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

std::string shortest(double value, std::chars_format format) {
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
  return std::string(buffer.data(), end);
}

// to_chars writes exponents with at least two digits ("1e-07"); the system's
// form has no leading zeros and always a sign ("1e-7", "1e+21").
std::string tidyExponent(const std::string& text) {
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  char sign = '+';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    sign = exponent[0];
    exponent.erase(0, 1);
  }
  const auto firstDigit = exponent.find_first_not_of('0');
  exponent = firstDigit == std::string::npos ? "0" : exponent.substr(firstDigit);
  return mantissa + "e" + sign + exponent;
}

}  // namespace

std::string doubleToText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const double magnitude = std::fabs(value);
  if (magnitude != 0.0 && (magnitude >= 1e21 || magnitude < 1e-6)) {
    return tidyExponent(shortest(value, std::chars_format::scientific));
  }
  std::string text = shortest(value, std::chars_format::fixed);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string intToText(std::int64_t value) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), end);
}
