#pragma once

#include <cstdint>
#include <string>

// The system's one way of writing numbers as text. It never depends on the
// process locale (a Dutch desktop would otherwise write decimal commas).
//
// Real numbers take the shortest decimal form that reads back as the same
// 64-bit value, always with a decimal point and at least one digit after it
// ("595.0", "0.5", "841.89"). Magnitudes of 1e21 and more, or below 1e-6, take
// an exponent ("1e+21", "1.5e-7"). Not-a-number and the infinities are written
// "NaN", "Infinity" and "-Infinity".
std::string doubleToText(double value);

// Integers in plain decimal digits, with a leading "-" when negative.
std::string intToText(std::int64_t value);
