#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace DoubleExtension {

inline constexpr double kPointsPerMillimetre = 2.834645669291339;

// The decimal reading of a text: white space around it ignored, an optional
// sign, digits with an optional point and fraction (digits on at least one
// side), an optional exponent; or NaN / Infinity with an optional sign.
// Magnitudes beyond the double range read as infinities or zeros.
std::optional<double> tryParse(std::string_view text);

// The nearest integer, halves away from zero. Not-a-number, infinities and
// values outside 64 bits throw UnsupportedOperationError.
std::int64_t roundToInt(double value);

// The value brought to `places` decimal places (halves away from zero);
// negative places give multiples of ten, a hundred, and so on.
// Throws UnsupportedOperationError for not-a-number and infinities, and where
// the scaled value leaves the 64-bit range.
double toPrecision(double value, std::int64_t places = 6);
double toPrecisionV1(double value, std::int64_t places);

// The difference is below 1e-9; not-a-number on either side gives false.
bool equals(double value, double other);
// Whole numbers; not-a-number and infinities are not.
bool isInteger(double value);
// A colour channel from 0 to 1 as a byte: the low eight bits of the rounded
// value times 255, so values outside 0..1 wrap around.
std::int64_t toInt8(double value);
double mm2pt(double millimetres);

}  // namespace DoubleExtension

// Unit conversions.
class Units {
 public:
  static double mm2pt(double millimetres);
};
