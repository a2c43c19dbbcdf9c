/*
 * Reads numbers from workbook text and writes dates and times in one ISO form, by arithmetic on
 * days and milliseconds instead of the system's calendar functions. Serial day numbers come in
 * through serialToMillis and ISO texts through IsoScanner; for a date both end in a count of
 * milliseconds since 1970-01-01, which isoText splits into date and clock. Text or values that do
 * not fit raise SpreadsheetDecodeException.
 */
#include "cell_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "pkg_core/number_text.h"

namespace {

constexpr std::int64_t kMillisPerDay = 24LL * 3600 * 1000;

std::string_view trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

[[noreturn]] void notANumber(std::string_view text) {
  throw SpreadsheetDecodeException("the value '" + std::string(text) + "' is not a number");
}

// Rounds down where plain division rounds towards zero, so moments before 1970 fall into the right
// day: -1 millisecond gives day -1 and leaves 86399999 milliseconds of that day, not day 0 and a
// negative rest.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last, and
  // 400 such years make one era of 146097 days.
  days += 719468;
  const std::int64_t era = floorDiv(days, 146097);
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0 here. Day 31 of the year gives (5 * 31 + 2) / 153 = 1, which is
  // April, and the day 31 - 31 + 1 = 1.
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// The inverse of civilFromDays: January and February belong to the year before, so 30 December
// 1899 stays in 1899 and gives -25569.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::string digits(std::int64_t value, int width) {
  std::string text = intToText(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

// Years outside 0 to 9999 get a sign and at least six digits: 10000 becomes "+010000" and -44
// becomes "-000044".
std::string yearText(std::int64_t year) {
  if (year >= 0 && year <= 9999) return digits(year, 4);
  return (year < 0 ? "-" : "+") + digits(year, 6);
}

std::int64_t serialToMillis(double days) {
  const double millis = std::round(days * static_cast<double>(kMillisPerDay));
  // The bound keeps the cast below defined, as 8.64e18 is less than the largest 64-bit integer,
  // and leaves room for adding the epoch offset. NaN and infinity fail here too.
  if (!std::isfinite(millis) || std::fabs(millis) > 8.64e18) {
    throw SpreadsheetDecodeException("the date or time value is out of range");
  }
  return static_cast<std::int64_t>(millis);
}

std::string clockText(std::int64_t millisOfDay) {
  return digits(millisOfDay / 3600000, 2) + ":" + digits(millisOfDay / 60000 % 60, 2) + ":" +
         digits(millisOfDay / 1000 % 60, 2);
}

std::string isoText(std::int64_t millisSinceEpoch, std::int64_t extraMicros, bool utc) {
  const std::int64_t day = floorDiv(millisSinceEpoch, kMillisPerDay);
  const std::int64_t millisOfDay = millisSinceEpoch - day * kMillisPerDay;
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned dayOfMonth = 0;
  civilFromDays(day, year, month, dayOfMonth);
  std::string text = yearText(year) + "-" + digits(month, 2) + "-" + digits(dayOfMonth, 2) + "T" +
                     clockText(millisOfDay) + "." + digits(millisOfDay % 1000, 3);
  // Three more digits appear only when there is something to show: 123456 microseconds arrive as
  // 123 milliseconds and 456 extra, giving ".123456".
  if (extraMicros != 0) text += digits(extraMicros, 3);
  if (utc) text += "Z";
  return text;
}

// 30 December 1899 in days since 1970-01-01.
const std::int64_t kSerialEpochDay = daysFromCivil(1899, 12, 30);

}  // namespace

CellValue readNumber(std::string_view text) {
  std::string_view number = trimmed(text);
  // from_chars takes no plus sign, so it is removed here. "+-5" is left whole, since it would
  // otherwise pass as -5.
  if (number.starts_with('+') && !number.starts_with("+-")) number.remove_prefix(1);
  if (!number.empty()) {
    std::int64_t whole = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), whole);
    // Both tests are needed: "12.5" stops at the point and a number beyond 64 bits overflows, and
    // either one goes on to readDouble.
    if (error == std::errc() && end == number.data() + number.size()) return whole;
  }
  return readDouble(text);
}

double readDouble(std::string_view text) {
  std::string_view number = trimmed(text);
  bool negative = false;
  if (number.starts_with('+') || number.starts_with('-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  if (number == "Infinity") return negative ? -INFINITY : INFINITY;
  if (number == "NaN") return NAN;
  // Only decimal forms: no hexadecimal, no "inf" or "nan" spellings, no second sign.
  if (number.empty() || number.front() == '+' || number.front() == '-' ||
      number.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    notANumber(text);
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // "1.2.3" holds only allowed characters, but parsing stops at the second point, so reaching the
  // end must be checked.
  if (end != number.data() + number.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    notANumber(text);
  }
  return negative ? -value : value;
}

std::string serialToIsoDateTime(double days) {
  // Serial 45000.5 becomes day 45000 - 25569 = 19431 at noon, written "2023-03-15T12:00:00.000".
  const std::int64_t millis = serialToMillis(days) + kSerialEpochDay * kMillisPerDay;
  return isoText(millis, 0, false);
}

std::string serialToTimeOfDay(double days) {
  const std::int64_t millis = serialToMillis(days);
  // Whole days are taken off by rounding down, so -0.25 gives "18:00:00" and not a negative time.
  return clockText(millis - floorDiv(millis, kMillisPerDay) * kMillisPerDay);
}

namespace {

// Reads a text from left to right at pos_. accept and number move on only when they succeed, and
// peek answers '\0' at the end, so callers can try alternatives without testing the length first.
class IsoScanner {
 public:
  explicit IsoScanner(std::string_view text) : text_(text) {}
  bool done() const { return pos_ >= text_.size(); }
  char peek() const { return done() ? '\0' : text_[pos_]; }
  bool accept(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `count` digits.
  bool number(int count, std::int64_t& value) {
    if (pos_ + count > text_.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return true;
  }
  // One or more digits of a fraction; answers microseconds (the rest is cut).
  bool fraction(std::int64_t& micros) {
    std::size_t start = pos_;
    micros = 0;
    int used = 0;
    while (!done() && peek() >= '0' && peek() <= '9') {
      // Digits after the sixth are passed over without rounding. The loop further down fills up
      // short fractions, so "5" gives 500000.
      if (used < 6) {
        micros = micros * 10 + (peek() - '0');
        ++used;
      }
      ++pos_;
    }
    while (used < 6) {
      micros *= 10;
      ++used;
    }
    return pos_ > start;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string isoDateTimeNormalised(std::string_view text) {
  IsoScanner scan(text);
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
  bool negativeYear = false;
  if (scan.accept('-')) {
    negativeYear = true;
  } else {
    scan.accept('+');
  }
  bool ok = scan.number(4, year) && scan.accept('-') && scan.number(2, month) && scan.accept('-') &&
            scan.number(2, day);
  bool utc = false;
  std::int64_t offsetMinutes = 0;
  if (ok && (scan.accept('T') || scan.accept('t') || scan.accept(' '))) {
    ok = scan.number(2, hour) && scan.accept(':') && scan.number(2, minute);
    if (ok && scan.accept(':')) {
      ok = scan.number(2, second);
      if (ok && (scan.accept('.') || scan.accept(','))) ok = scan.fraction(micros);
    }
    if (ok && (scan.accept('Z') || scan.accept('z'))) {
      utc = true;
    } else if (ok && (scan.peek() == '+' || scan.peek() == '-')) {
      const bool negative = scan.peek() == '-';
      scan.accept(scan.peek());
      std::int64_t offsetHours = 0, offsetMins = 0;
      ok = scan.number(2, offsetHours);
      // Takes "+02", "+0200" and "+02:00"; after a colon the minutes are required.
      if (ok && (scan.accept(':') || !scan.done())) ok = scan.number(2, offsetMins);
      offsetMinutes = (offsetHours * 60 + offsetMins) * (negative ? -1 : 1);
      utc = true;
    }
  }
  // Hour 24 is let through and rolls over: "2023-03-15T24:00" becomes "2023-03-16T00:00:00.000".
  if (!ok || !scan.done() || month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 ||
      minute > 59 || second > 59) {
    throw SpreadsheetDecodeException("the value '" + std::string(text) + "' is not a date");
  }
  if (negativeYear) year = -year;
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Subtracting the offset leads to UTC and may cross midnight: 00:30 at +01:00 gives -30 minutes,
  // which is 23:30 of the day before.
  std::int64_t millis = days * kMillisPerDay +
                        ((hour * 60 + minute - offsetMinutes) * 60 + second) * 1000 + micros / 1000;
  return isoText(millis, micros % 1000, utc);
}
