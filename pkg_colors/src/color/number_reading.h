#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The readers of the colour texts. White space around the number is ignored;
// a text that is not wholly the number does not read.

// An optional "+" or "-" and digits of the given base (10 or 16); the value
// must fit 64 bits.
std::optional<std::int64_t> readInteger(std::string_view text, int base);

// An optional sign, digits with an optional point and fraction (digits on at
// least one side of the point) and an optional exponent, or NaN or Infinity
// with an optional sign.
std::optional<double> readReal(std::string_view text);
