// Locale-independent numbers for content streams, PDF objects and messages.
// GTK sets the process locale, so nothing here goes through printf or streams.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdfengine {

// An integer in decimal.
std::string intText(long long value);

// A real for content streams: fixed notation, at most six decimals, trailing
// zeros dropped, never an exponent and never "-0".
std::string realText(double value);

// Appends realText(value) to out without a temporary string.
void appendReal(std::string& out, double value);

// The shortest text that reads back to the same value, fixed notation (pCOS
// answers and messages).
std::string shortestText(double value);

// Parses a whole text as a number ("12", "-3.5", ".5", "1e3"); nullopt when it
// is not one.
std::optional<double> parseNumber(std::string_view text);

}  // namespace pdfengine
