#include "number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <pkg_core/string_extension.h>

namespace {
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The sign and the rest of a trimmed text.
struct Signed {
  bool negative;
  std::string_view digits;
};

Signed splitSign(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    return {text.front() == '-', text.substr(1)};
  return {false, text};
}

bool isDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  std::size_t intDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++intDigits;
  std::size_t fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == text.size();
}
// Whether a decimal number that does not fit a double is too large (rather
// than too small): its first significant digit stands above the units.
bool overflows(std::string_view number) {
  const std::size_t exponentAt = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponentAt);
  std::int64_t exponent = 0;
  if (exponentAt != std::string_view::npos) {
    std::string_view expText = number.substr(exponentAt + 1);
    const bool negativeExponent = !expText.empty() && expText.front() == '-';
    if (!expText.empty() && (expText.front() == '+' || expText.front() == '-'))
      expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    if (negativeExponent) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstSignificant = mantissa.find_first_of("123456789");
  if (firstSignificant == std::string_view::npos) return false;
  const std::int64_t position = firstSignificant < point
                                    ? std::int64_t(point - firstSignificant)
                                    : -std::int64_t(firstSignificant - point - 1);
  return position + exponent > 0;
}
}  // namespace

std::optional<std::int64_t> readInteger(std::string_view text, int base) {
  const std::string trimmed = StringExtension::trim(text);
  const auto [negative, digits] = splitSign(trimmed);
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
  // Read the magnitude unsigned so that the most negative value still fits.
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr auto kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > kMax + 1) return std::nullopt;
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -std::int64_t(magnitude);
  }
  if (magnitude > kMax) return std::nullopt;
  return std::int64_t(magnitude);
}

std::optional<double> readReal(std::string_view text) {
  const std::string trimmed = StringExtension::trim(text);
  const auto [negative, digits] = splitSign(trimmed);
  if (digits == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (digits == "Infinity")
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  if (!isDecimalNumber(digits)) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Out of range leaves the value alone: too large reads as infinity, too
  // small as zero, as the nearest double would be.
  if (error == std::errc::result_out_of_range)
    value = overflows(digits) ? HUGE_VAL : 0.0;
  else if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return negative ? -value : value;
}
