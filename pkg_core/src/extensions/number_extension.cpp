#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "pkg_core/bool_util.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/int_extension.h"
#include "pkg_core/kiv_errors.h"
#include "pkg_core/list_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"

namespace {

// 2^63: the first magnitude outside the signed 64-bit range.
constexpr double kTwoTo63 = 9223372036854775808.0;

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Returns the position of the first non-digit at or after `at`; getting `at` itself back tells the
// callers that there was no digit.
std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

bool fitsInt64(double value) {
  // The upper bound is excluded because 2^63 - 1 has no exact double and would round up to 2^63.
  // The lower bound -2^63 is exact. NaN fails both comparisons.
  return value >= -kTwoTo63 && value < kTwoTo63;
}

// A number beyond the double range: infinity when its decimal exponent is
// positive, zero when it is negative. `mantissa` holds digits and at most one
// point; `exponent` is the written exponent.
double outOfRangeValue(std::string_view mantissa, std::string_view exponent, bool negative) {
  const std::size_t point = mantissa.find('.');
  const std::size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
  // The mantissa has a non-zero digit here, since a zero is never out of range. "123.4" gives
  // magnitude 3 and "0.001" gives 1 - 4 = -3. With the exponent added, "1e400" comes to 401 and so
  // infinity, "1e-400" to -399 and so zero.
  const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
  // The power of ten of the leading digit: positive for digits before the point.
  long long magnitude = firstNonZero < integerDigits
                            ? static_cast<long long>(integerDigits - firstNonZero)
                            : -static_cast<long long>(firstNonZero - integerDigits);
  bool exponentNegative = false;
  std::size_t at = 0;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    exponentNegative = exponent[0] == '-';
    at = 1;
  }
  long long written = 0;
  for (; at < exponent.size(); ++at) {
    // The cap keeps an exponent of any length from overflowing.
    written = std::min(written * 10 + (exponent[at] - '0'), 1'000'000'000LL);
  }
  magnitude += exponentNegative ? -written : written;
  const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -result : result;
}

// The first number written in the text: an optional sign, digits with at
// most one point and at least one digit after it, and an optional exponent.
// Where several readings start at one place, the longest one counts.
std::optional<std::string_view> firstNumberText(std::string_view text) {
  // Tries each start position in turn: "ca. -1.5e3 KB" fails at "c", "a", "." and the blank, then
  // gives "-1.5e3".
  for (std::size_t start = 0; start < text.size(); ++start) {
    std::size_t at = start;
    if (text[at] == '+' || text[at] == '-') ++at;
    const std::size_t integerEnd = skipDigits(text, at);
    std::size_t end = integerEnd;
    // A point belongs to the number only when a digit follows it, so "5." reads as "5".
    if (integerEnd + 1 < text.size() && text[integerEnd] == '.' && isDigit(text[integerEnd + 1])) {
      end = skipDigits(text, integerEnd + 1);
    } else if (integerEnd == at) {
      continue;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
      const std::size_t exponentEnd = skipDigits(text, exponent);
      // Without digits the "e" is not an exponent: "2eur" reads as "2".
      if (exponentEnd > exponent) end = exponentEnd;
    }
    return text.substr(start, end - start);
  }
  return std::nullopt;
}

}  // namespace

namespace DoubleExtension {

// The form is checked by hand before std::from_chars, which would also take spellings such as
// "inf" and takes no leading plus. "5." and ".5" are numbers here; a point alone is not.
std::optional<double> tryParse(std::string_view input) {
  const std::string trimmed = StringExtension::trim(input);
  std::string_view text = trimmed;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  const std::size_t integerEnd = skipDigits(text, 0);
  std::size_t mantissaEnd = integerEnd;
  if (mantissaEnd < text.size() && text[mantissaEnd] == '.') {
    mantissaEnd = skipDigits(text, mantissaEnd + 1);
    if (integerEnd == 0 && mantissaEnd == 1) return std::nullopt;  // a point alone
  } else if (integerEnd == 0) {
    return std::nullopt;
  }
  std::size_t end = mantissaEnd;
  std::string_view exponent;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t digits = end + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
    const std::size_t exponentEnd = skipDigits(text, digits);
    // Unlike firstNumberText, which would stop before the "e", a text such as "1e" has no reading
    // at all.
    if (exponentEnd == digits) return std::nullopt;
    exponent = text.substr(end + 1, exponentEnd - end - 1);
    end = exponentEnd;
  }
  if (end != text.size()) return std::nullopt;
  double value = 0.0;
  const auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // std::from_chars leaves value untouched in this case, so the result is worked out from the
  // digits and the exponent.
  if (ec == std::errc::result_out_of_range) {
    return outOfRangeValue(text.substr(0, mantissaEnd), exponent, negative);
  }
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::int64_t roundToInt(double value) {
  if (!std::isfinite(value)) throw UnsupportedOperationError("Infinity or NaN toInt");
  // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double rounded = std::round(value);
  if (!fitsInt64(rounded)) {
    throw UnsupportedOperationError(doubleToText(value) + " is outside the 64-bit range");
  }
  return static_cast<std::int64_t>(rounded);
}

double toPrecision(double value, std::int64_t places) {
  return toPrecisionV1(value, places);
}

double toPrecisionV1(double value, std::int64_t places) {
  if (!std::isfinite(value)) throw UnsupportedOperationError("Infinity or NaN toInt");
  // For 1.236 and 2 places, 123.6 rounds to 124 and gives 1.24. Negative places round before the
  // point: 1234 with -2 gives 1200. The scaled value must fit 64 bits, or roundToInt throws.
  const double factor = std::pow(10.0, static_cast<double>(places));
  return static_cast<double>(roundToInt(value * factor)) / factor;
}

bool equals(double value, double other) {
  // The tolerance is absolute, whatever the size of the values. NaN equals nothing, and neither
  // does an infinity, as the difference of two equal infinities is NaN.
  return std::fabs(value - other) < 1e-9;
}

bool isInteger(double value) {
  // For -3.0 the remainder is -0.0, which compares equal to 0.0, so negative whole numbers pass.
  return std::isfinite(value) && std::fmod(value, 1.0) == 0.0;
}

std::int64_t toInt8(double value) {
  if (!std::isfinite(value)) throw UnsupportedOperationError("Infinity or NaN toInt");
  // The low eight bits of the rounded value, also beyond 64 bits; fmod is
  // exact and keeps the sign, so negatives are brought into 0..255.
  double low = std::fmod(std::round(value * 255.0), 256.0);
  if (low < 0) low += 256.0;
  return static_cast<std::int64_t>(low);
}

double mm2pt(double millimetres) {
  return millimetres * kPointsPerMillimetre;
}

}  // namespace DoubleExtension

double Units::mm2pt(double millimetres) {
  return DoubleExtension::mm2pt(millimetres);
}

namespace IntExtension {

std::optional<std::int64_t> tryParse(std::string_view input) {
  const std::string trimmed = StringExtension::trim(input);
  std::string_view text = trimmed;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // A prefix needs at least one character after it: "0x" alone stays decimal and fails at the "x".
  // The sign comes before the prefix, so "-0x1F" gives -31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Refuses a second sign, as in "--5" or "0x-5".
  if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
  if (negative) {
    // The smallest 64-bit value has a magnitude one above the largest positive value. It is read
    // unsigned and returned as a constant, because negating it as a signed number would overflow.
    if (magnitude > kLargest + 1) return std::nullopt;
    return magnitude == kLargest + 1 ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kLargest) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// Needs both a number and a unit. "1.5 KB" gives 1500 and "1.5 KiB" gives 1536; a plain "1500" has
// no reading here.
std::optional<std::int64_t> tryParseBytes(std::string_view input) {
  const std::string text(input);
  const std::string trimmed = StringExtension::trim(text);
  const std::optional<std::string_view> found = firstNumberText(trimmed);
  if (!found) return std::nullopt;
  const std::string numberText(*found);
  const std::optional<double> number = DoubleExtension::tryParse(numberText);
  if (!number) return std::nullopt;
  // The number is cut out as it was written, so afterFirst finds it in the text and leaves what
  // follows, with the blanks before the unit trimmed away.
  const std::string rest = StringExtension::trim(StringExtension::afterFirst(text, numberText));
  if (rest.empty()) return std::nullopt;
  const char first =
      rest[0] >= 'a' && rest[0] <= 'z' ? static_cast<char>(rest[0] - 'a' + 'A') : rest[0];
  constexpr std::string_view kUnits = "BKMGTPEZY";
  // The position in kUnits is the power of the base: B is 0, K is 1, M is 2. Only the first
  // character of the rest selects it, and an "i" anywhere in the rest selects base 1024.
  const std::size_t power = kUnits.find(first);
  if (power == std::string_view::npos) return std::nullopt;
  const bool binary = StringExtension::toLowerCase(rest).find('i') != std::string::npos;
  const std::uint64_t base = binary ? 1024 : 1000;
  // Z and Y in either base do not fit 64 bits; such counts have no reading.
  std::uint64_t factor = 1;
  for (std::size_t i = 0; i < power; ++i) {
    // Testing before multiplying keeps factor from wrapping around. For E the last step starts
    // from 10^15, below the limit of about 9.2 * 10^15; a seventh step would start from 10^18 and
    // stops.
    if (factor > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / base) {
      return std::nullopt;
    }
    factor *= base;
  }
  // A fraction of a byte is dropped: "2.7 B" gives 2.
  const double bytes = std::trunc(*number * static_cast<double>(factor));
  if (!std::isfinite(bytes) || !fitsInt64(bytes)) return std::nullopt;
  return static_cast<std::int64_t>(bytes);
}

std::string plural(std::int64_t count, std::string_view singular, std::string_view plural) {
  // Only exactly 1 takes the singular; 0 and negative counts take the plural.
  return std::string(count == 1 ? singular : plural);
}

std::string toColumnName(std::int64_t index) {
  std::string name;
  while (index >= 0) {
    name.insert(name.begin(), static_cast<char>('A' + index % 26));
    // Column letters have no zero digit, hence the - 1. Index 25 gives "Z"; 26 gives "A", then 26
    // / 26 - 1 = 0 puts another "A" in front: "AA". A negative index gives an empty name.
    index = index / 26 - 1;
  }
  return name;
}

}  // namespace IntExtension

namespace StringExtension {

std::int64_t toInt(std::string_view text) {
  if (const auto integer = IntExtension::tryParse(text)) return *integer;
  if (const auto decimal = DoubleExtension::tryParse(text)) {
    // "1e400" also ends here, because tryParse reads it as infinity.
    if (!std::isfinite(*decimal)) throw UnsupportedOperationError("Infinity or NaN toInt");
    const double truncated = std::trunc(*decimal);
    // A finite number that does not fit falls through: "1e30" has no unit for tryParseBytes
    // either, so the result is 0.
    if (fitsInt64(truncated)) return static_cast<std::int64_t>(truncated);
  }
  if (const auto bytes = IntExtension::tryParseBytes(text)) return *bytes;
  return 0;
}

double toDouble(std::string_view text) {
  // Not-a-number and the infinities are returned as they are, unlike in toInt. The integer reader
  // still matters for hexadecimal: "0x10" gives 16.
  if (const auto decimal = DoubleExtension::tryParse(text)) return *decimal;
  if (const auto integer = IntExtension::tryParse(text)) return static_cast<double>(*integer);
  if (const auto bytes = IntExtension::tryParseBytes(text)) return static_cast<double>(*bytes);
  return 0.0;
}

bool isNumeric(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t integerEnd = skipDigits(text, at);
  if (integerEnd < text.size() && text[integerEnd] == '.') {
    const std::size_t fractionEnd = skipDigits(text, integerEnd + 1);
    // A digit must follow the point, so ".5" passes and "5." does not, although
    // DoubleExtension::tryParse reads both. Blanks and exponents are refused as well.
    return fractionEnd > integerEnd + 1 && fractionEnd == text.size();
  }
  return integerEnd > at && integerEnd == text.size();
}

bool isInteger(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t end = skipDigits(text, at);
  // The first condition refuses an empty text and a sign alone.
  return end > at && end == text.size();
}

}  // namespace StringExtension

namespace {

const std::string_view kTrueWords[] = {"true", "1", "x", "ja", "j", "yes", "y", "waar"};

}  // namespace

bool BoolUtil::parse(std::string_view text) {
  // Trimmed and compared without regard to case, so " Ja " is true; a text not in the list, such
  // as "2", is false.
  const std::string value = StringExtension::trim(text);
  for (std::string_view word : kTrueWords) {
    if (StringExtension::equalsIgnoreCase(value, word)) return true;
  }
  return false;
}

bool BoolUtil::parse(const std::optional<std::string>& text) {
  // An absent text is read as an empty one, which is in no list of true words, so it gives false.
  // The temporary string lives until the inner call returns, which keeps the view valid.
  return parse(std::string_view(text ? *text : std::string()));
}

bool BoolUtil::parse(bool value) {
  return value;
}

bool BoolUtil::parse(std::int64_t value) {
  // Only 1 is true; other non-zero numbers are false.
  return value == 1;
}

bool BoolUtil::parse(double value) {
  // Decided by the number's text against kTrueWords, so the answer depends on how doubleToText
  // writes it.
  return parse(std::string_view(doubleToText(value)));
}

namespace StringListExtension {

bool containsIgnoreCase(const std::vector<std::string>& list, std::string_view text) {
  // The sought text is lowered once, before the loop, and each element is then compared in its own
  // lower-case form.
  const std::string lower = StringExtension::toLowerCase(text);
  for (const std::string& element : list) {
    if (StringExtension::toLowerCase(element) == lower) return true;
  }
  return false;
}

}  // namespace StringListExtension
