#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Operations on texts. Texts are UTF-8; every length, index and position is
// counted in UTF-16 code units. Letter case follows the Unicode default case
// mapping, independent of any locale. No operation changes its arguments.
namespace StringExtension {

// Comparison and search.
bool equals(std::string_view text, const std::optional<std::string>& other);
bool notEquals(std::string_view text, const std::optional<std::string>& other);
bool equalsIgnoreCase(std::string_view text, std::string_view other);
bool notEqualsIgnoreCase(std::string_view text, std::string_view other);
// Compares the lower-case forms code unit by code unit: negative when `text`
// sorts first, 0 when equal, positive otherwise.
int compareToIgnoreCase(std::string_view text, std::string_view other);
bool containsIgnoreCase(std::string_view text, std::string_view other);
bool notContains(std::string_view text, std::string_view other);
bool notStartsWith(std::string_view text, std::string_view other);
bool notEndsWith(std::string_view text, std::string_view other);

// Cutting at markers; each returns the text unchanged when the marker does
// not occur in it.
std::string afterFirst(std::string_view text, std::string_view marker);
std::string afterLast(std::string_view text, std::string_view marker);
std::string beforeFirst(std::string_view text, std::string_view marker);
std::string beforeLast(std::string_view text, std::string_view marker);
std::string beforeLastAndIncluding(std::string_view text, std::string_view marker);
std::string between(std::string_view text, std::string_view open, std::string_view close);
std::string removeTrailing(std::string_view text, std::string_view suffix);

// Building, ranges and white space.
std::string prefix(std::string_view text, std::string_view p);
std::string suffix(std::string_view text, std::string_view s);
std::string surround(std::string_view text, std::string_view s);
// The units from `start` up to, not including, `end` (lowered to the length).
// A start below 0 or above the end throws std::out_of_range.
std::string getRange(std::string_view text, std::int64_t start,
                     std::optional<std::int64_t> end = std::nullopt);
std::string slice(std::string_view text, std::int64_t start,
                  std::optional<std::int64_t> end = std::nullopt);
// White space trimmed at both ends (the \s set and U+0085).
std::string trim(std::string_view text);
std::string trimMid(std::string_view text);
std::string trimAll(std::string_view text);
bool isBlank(std::string_view text);
bool isNotBlank(std::string_view text);
std::string ifEmpty(std::string_view text, std::string_view fallback);

// Case, counting and markers.
std::string toLowerCase(std::string_view text);
std::string toUpperCase(std::string_view text);
std::string capitalizeFirst(std::string_view text);
bool isUpperCase(std::string_view text);
std::string camelCaseToDashCase(std::string_view text);
std::int64_t count(std::string_view text, std::string_view marker);
std::string resolveSoftHyphen(std::string_view text);
// Every occurrence of `from`, left to right without overlap, replaced by `to`.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Escaping for engine option lists and document info entries.
std::string htmlEscape(std::string_view text);
std::string htmlUnescape(std::string_view text);
std::string encodeBrackets(std::string_view text);
std::string encodeParentheses(std::string_view text);
std::string encodeLineEnds(std::string_view text);
std::string encodeTabs(std::string_view text);
std::string decodeLineEnds(std::string_view text);
std::string decodeTabs(std::string_view text);

// Number readers.
// The integer reading; else the decimal reading truncated toward zero; else
// IntExtension::tryParseBytes; else 0. A decimal reading of not-a-number or
// an infinity throws UnsupportedOperationError; one beyond 64 bits counts as
// no reading.
std::int64_t toInt(std::string_view text);
// The decimal reading; else the integer reading; else tryParseBytes; else 0.
double toDouble(std::string_view text);
// Optional sign, optional digits and a point, then at least one digit.
bool isNumeric(std::string_view text);
// Optional sign and at least one digit.
bool isInteger(std::string_view text);

// Print-file name readers.
// The first width x height token ("594 X 841" gives "594 x 841"), lower case.
std::optional<std::string> getDimensions(std::string_view text);
// The first copy count ("12x") standing between blanks or "_" in "_text_".
std::optional<std::string> getQuantity(std::string_view text);
// The production-route words; a text with two or more of them has none.
bool isDigitaal(std::string_view text);
bool isOffset(std::string_view text);
bool isGrootformaat(std::string_view text);

}  // namespace StringExtension

// A slice counted as in script languages: a negative start or end has the
// length added once, then both are clamped to the text; never fails.
std::string stringSlice(std::string_view text, std::int64_t start,
                        std::optional<std::int64_t> end = std::nullopt);

// Probes.
bool looksLikeJsonObject(std::string_view text);
bool looksLikeJsonArray(std::string_view text);
bool isJsonParsable(std::string_view text);
bool looksLikeJson(std::string_view text);
bool looksLikeHexColor(std::string_view text);
