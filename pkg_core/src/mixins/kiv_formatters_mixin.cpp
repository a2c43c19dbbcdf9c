/*
 * Formats millisecond timestamps as local time and turns placeholder texts into a missing value.
 * The two fit together: the "--" written for a time below 1 is read back as no value.
 */
#include "pkg_core/kiv_formatters_mixin.h"

#include <ctime>
#include <stdexcept>

#include "pkg_core/number_text.h"

namespace {

constexpr std::int64_t kLatestMilliseconds = 8'640'000'000'000'000;

// Fills up with zeros on the left but never cuts: 7 at width 3 gives "007", 12345 at width 4 stays
// "12345".
std::string padded(std::int64_t value, std::size_t width) {
  std::string digits = intToText(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

std::string KivFormattersMixin::formatTimestamp(std::int64_t milliseconds) {
  // With zero and negative times gone, the remainder that supplies the milliseconds below cannot
  // be negative.
  if (milliseconds < 1) return "--";
  if (milliseconds > kLatestMilliseconds) {
    throw std::out_of_range("RangeError: Invalid value: Not in inclusive range -" +
                            intToText(kLatestMilliseconds) + ".." + intToText(kLatestMilliseconds) +
                            ": " + intToText(milliseconds));
  }
  const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return padded(local.tm_year + 1900, 4) + "-" + padded(local.tm_mon + 1, 2) + "-" +
         padded(local.tm_mday, 2) + " " + padded(local.tm_hour, 2) + ":" + padded(local.tm_min, 2) +
         ":" + padded(local.tm_sec, 2) + "." + padded(milliseconds % 1000, 3);
}

std::optional<std::string> KivFormattersMixin::nullForEmpty(std::string_view text) {
  if (text.empty() || text == "--" || text == "null") return std::nullopt;
  return std::string(text);
}
