#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace IntExtension {

// The integer reading of a text: white space around it ignored, an optional
// sign, then decimal digits or "0x"/"0X" and hexadecimal digits; the value
// must fit 64 bits.
std::optional<std::int64_t> tryParse(std::string_view text);

// A byte count written with a unit ("1.5 KB" 1500, "1.5 KiB" 1536); absent
// without a number, without a unit letter of "BKMGTPEZY", or when the count
// does not fit 64 bits.
std::optional<std::int64_t> tryParseBytes(std::string_view text);

// The singular when the count is exactly 1, else the plural.
std::string plural(std::int64_t count, std::string_view singular, std::string_view plural);

// Spreadsheet column name of a zero-based index: 0 "A", 26 "AA"; negative "".
std::string toColumnName(std::int64_t index);

}  // namespace IntExtension
