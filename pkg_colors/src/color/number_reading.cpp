/*
 * Reads a whole text as one signed 64-bit integer or gives nothing. The text is trimmed and its
 * sign split off, the digits are read as an unsigned magnitude, and the range is then checked for
 * that sign.
 */
#include "number_reading.h"

#include <charconv>
#include <limits>

#include <pkg_core/string_extension.h>

namespace {
// The sign and the rest of a trimmed text.
struct Signed {
  bool negative;
  // A view into the text given to splitSign, which must outlive it.
  std::string_view digits;
};

Signed splitSign(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    return {text.front() == '-', text.substr(1)};
  return {false, text};
}
}  // namespace

std::optional<std::int64_t> readInteger(std::string_view text, int base) {
  const std::string trimmed = StringExtension::trim(text);
  const auto [negative, digits] = splitSign(trimmed);
  // Refuses a lone sign and a doubled one such as "+-5".
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
  // Read the magnitude unsigned so that the most negative value still fits.
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // Stopping before the end means stray characters, so "12px" gives nothing instead of 12.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr auto kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > kMax + 1) return std::nullopt;
    // The magnitude of the most negative value has no positive counterpart in 64 bits, so it is
    // returned directly instead of negated.
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -std::int64_t(magnitude);
  }
  if (magnitude > kMax) return std::nullopt;
  return std::int64_t(magnitude);
}
