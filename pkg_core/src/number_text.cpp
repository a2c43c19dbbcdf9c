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

// Expands the shortest scientific form ("1.2345e+2") into plain decimal
// notation ("123.45"), keeping exactly the shortest digits so that large
// values print as "123456789012345680000" rather than their binary expansion.
std::string expandScientific(const std::string& scientific) {
  const auto e = scientific.find('e');
  std::string mantissa = scientific.substr(0, e);
  int exponent = 0;
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0),
                  scientific.data() + scientific.size(), exponent);
  std::string sign;
  if (mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  // The value is 0.digits * 10^(exponent + 1).
  const int pointPosition = exponent + 1;
  std::string integerPart;
  std::string fractionPart;
  if (pointPosition <= 0) {
    integerPart = "0";
    fractionPart = std::string(static_cast<std::size_t>(-pointPosition), '0') + digits;
  } else if (static_cast<std::size_t>(pointPosition) >= digits.size()) {
    integerPart = digits + std::string(pointPosition - digits.size(), '0');
  } else {
    integerPart = digits.substr(0, pointPosition);
    fractionPart = digits.substr(pointPosition);
  }
  if (fractionPart.empty()) fractionPart = "0";
  return sign + integerPart + "." + fractionPart;
}

}  // namespace

std::string doubleToText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const double magnitude = std::fabs(value);
  const std::string scientific = shortest(value, std::chars_format::scientific);
  if (magnitude != 0.0 && (magnitude >= 1e21 || magnitude < 1e-6)) {
    return tidyExponent(scientific);
  }
  return expandScientific(scientific);
}

std::string intToText(std::int64_t value) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), end);
}
