/*
 * Works on UTF-8 text: case mapping, searching and cutting, trimming, HTML escaping and quick
 * format checks. The functions take views and return new strings or plain values, and keep no
 * state between calls. Searches run directly on the UTF-8 bytes, while the functions that take
 * positions convert to UTF-16 first, so their indexes count UTF-16 units. Case mapping has a short
 * path for ASCII and goes through ICU otherwise. Several functions are built from replaceAll or
 * the two case mappings, so a change there reaches the others.
 */
#include "pkg_core/string_extension.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "html_entities.h"
#include "pkg_core/number_text.h"
#include "pkg_core/utf16.h"

namespace {

// ICU puts U+FFFD in place of malformed UTF-8, so a round trip through utf8Of changes such text.
icu::UnicodeString unicodeOf(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text with the letters first..last moved by `shift`: the root locale's
// case mapping of text in ASCII, without the round trip through UTF-16.
std::string asciiMapped(std::string_view text, char first, char last, int shift) {
  std::string result(text);
  for (char& c : result) {
    if (c >= first && c <= last) c = static_cast<char>(c + shift);
  }
  return result;
}

// The characters matched by the regular-expression class \s.
bool isWhiteSpace(UChar32 c) {
  if (c < 0x80) return (c >= 0x09 && c <= 0x0D) || c == 0x20;
  return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// U+0085 is removed at the ends by trim, but trimMid does not count it as part of a run.
bool isTrimmed(UChar32 c) {
  return isWhiteSpace(c) || c == 0x85;
}

// Decodes the code point at `offset`, advancing it; invalid bytes give a
// negative value and advance by one.
UChar32 nextCodePoint(std::string_view text, std::size_t& offset) {
  // Most text is ASCII: a byte below 0x80 is its own code point.
  if (const auto byte = static_cast<unsigned char>(text[offset]); byte < 0x80) {
    ++offset;
    return byte;
  }
  std::int32_t i = static_cast<std::int32_t>(offset);
  UChar32 c;
  // The macro reads and advances a signed 32-bit index, so the offset is copied in and back out.
  // The caller must pass an offset below the size.
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i,
          static_cast<std::int32_t>(text.size()), c);
  offset = static_cast<std::size_t>(i);
  return c;
}

std::int64_t clampIndex(std::int64_t value, std::int64_t low, std::int64_t high) {
  return std::min(std::max(value, low), high);
}

std::string sliceUnits(const std::u16string& units, std::int64_t start, std::int64_t end) {
  // Without this check a reversed range would turn into a huge unsigned length and run to the end
  // of the text.
  if (start >= end) return {};
  return fromUtf16(std::u16string_view(units).substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(end - start)));
}

// A numeric character reference after "&#" at `offset`: decimal digits or
// "x" and hexadecimal digits, then ";". On success appends the character and
// returns the offset after the ";".
std::optional<std::size_t> decodeNumericReference(std::string_view text, std::size_t offset,
                                                  std::string& out) {
  int base = 10;
  // Only a lower-case "x" switches to hexadecimal; after "&#X" no digit is found and the reference
  // is refused.
  if (offset < text.size() && text[offset] == 'x') {
    base = 16;
    ++offset;
  }
  const std::size_t digitsStart = offset;
  std::uint32_t code = 0;
  while (offset < text.size()) {
    const char ch = text[offset];
    int digit;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (base == 16 && ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else if (base == 16 && ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else {
      break;
    }
    code = code * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    // Checked after each digit, so the next multiplication starts from at most 0x10FFFF and cannot
    // overflow 32 bits, however many digits follow.
    if (code > 0x10FFFF) return std::nullopt;
    ++offset;
  }
  if (offset == digitsStart || offset >= text.size() || text[offset] != ';') return std::nullopt;
  if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;  // no character of its own
  // For "&#x41;" the digits give 4 * 16 + 1 = 65, which appends "A". The failing paths above
  // return before this, so they leave the output untouched.
  out += utf8OfCodePoint(code);
  return offset + 1;
}

// The longest named reference that starts at `offset` (just after "&").
const html_entities::Entity* longestNamedReference(std::string_view text, std::size_t offset) {
  const std::size_t available = text.size() - offset;
  // Goes from the longest candidate down to one character, so a name that is the beginning of a
  // longer one wins only when the longer one does not match. The binary search needs kEntities
  // sorted by name in byte order.
  for (std::size_t length = std::min(available, html_entities::kLongestName); length > 0;
       --length) {
    const std::string_view name = text.substr(offset, length);
    const auto it = std::lower_bound(
        html_entities::kEntities.begin(), html_entities::kEntities.end(), name,
        [](const html_entities::Entity& entity, std::string_view n) { return entity.name < n; });
    if (it != html_entities::kEntities.end() && it->name == name) return &*it;
  }
  return nullptr;
}

// Reads the text once and never rescans its output: "&#38;lt;" becomes "&lt;" and stays so. An "&"
// that starts no known reference is copied as it is.
std::string decodeCharacterReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '#') {
      if (auto next = decodeNumericReference(text, i + 2, out)) {
        i = *next;
        continue;
      }
    } else if (const auto* entity = longestNamedReference(text, i + 1)) {
      out += entity->value;
      // Skips the "&" and as many bytes as the matched name has; what follows is read as ordinary
      // text.
      i += 1 + entity->name.size();
      continue;
    }
    out += '&';
    ++i;
  }
  return out;
}

}  // namespace

namespace StringExtension {

// A missing value equals nothing, not even an empty text.
bool equals(std::string_view text, const std::optional<std::string>& other) {
  return other.has_value() && text == *other;
}

bool notEquals(std::string_view text, const std::optional<std::string>& other) {
  return !equals(text, other);
}

std::string toLowerCase(std::string_view text) {
  if (isAscii(text)) return asciiMapped(text, 'A', 'Z', 'a' - 'A');
  // The root locale keeps the result independent of the user's language; under Turkish rules "I"
  // would map to a dotless i.
  return utf8Of(unicodeOf(text).toLower(icu::Locale::getRoot()));
}

std::string toUpperCase(std::string_view text) {
  if (isAscii(text)) return asciiMapped(text, 'a', 'z', 'A' - 'a');
  // The result can be longer than the text: "ß" becomes "SS".
  return utf8Of(unicodeOf(text).toUpper(icu::Locale::getRoot()));
}

bool equalsIgnoreCase(std::string_view text, std::string_view other) {
  // Both sides are lower-cased, so "ß" and "SS" stay different although their upper-case forms
  // agree.
  return toLowerCase(text) == toLowerCase(other);
}

bool notEqualsIgnoreCase(std::string_view text, std::string_view other) {
  return !equalsIgnoreCase(text, other);
}

// For example U+FF5E sorts after U+1F600, whose first UTF-16 unit is 0xD83D, although in UTF-8 its
// first byte 0xEF is below 0xF0.
int compareToIgnoreCase(std::string_view text, std::string_view other) {
  // Code-unit order: UTF-8 byte order differs from it above U+FFFF.
  const icu::UnicodeString a = unicodeOf(text).toLower(icu::Locale::getRoot());
  const icu::UnicodeString b = unicodeOf(other).toLower(icu::Locale::getRoot());
  return a.compare(b);
}

bool containsIgnoreCase(std::string_view text, std::string_view other) {
  return toLowerCase(text).find(toLowerCase(other)) != std::string::npos;
}

bool notContains(std::string_view text, std::string_view other) {
  return text.find(other) == std::string_view::npos;
}

bool notStartsWith(std::string_view text, std::string_view other) {
  return !text.starts_with(other);
}

bool notEndsWith(std::string_view text, std::string_view other) {
  return !text.ends_with(other);
}

// Like the other marker functions below, gives the whole text back when the marker does not occur,
// so a caller cannot tell that case from the result alone.
std::string afterFirst(std::string_view text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(at + marker.size()));
}

// "a.b.c" with "." gives "c"; a text that ends in the marker gives an empty string.
std::string afterLast(std::string_view text, std::string_view marker) {
  const auto at = text.rfind(marker);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(at + marker.size()));
}

std::string beforeFirst(std::string_view text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at));
}

std::string beforeLast(std::string_view text, std::string_view marker) {
  const auto at = text.rfind(marker);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at));
}

std::string beforeLastAndIncluding(std::string_view text, std::string_view marker) {
  const auto at = text.rfind(marker);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at + marker.size()));
}

// The closing marker is searched only behind the opening one: "]a[b]c" gives "b". Without the
// opening marker the result starts at the beginning of the text, without the closing one it runs
// to the end.
std::string between(std::string_view text, std::string_view open, std::string_view close) {
  return beforeFirst(afterFirst(text, open), close);
}

std::string removeTrailing(std::string_view text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return std::string(text);
  // Removes one occurrence only: "a//" without "/" is "a/".
  return std::string(text.substr(0, text.size() - suffix.size()));
}

std::string prefix(std::string_view text, std::string_view p) {
  std::string result(p);
  result += text;
  return result;
}

std::string suffix(std::string_view text, std::string_view s) {
  std::string result(text);
  result += s;
  return result;
}

std::string surround(std::string_view text, std::string_view s) {
  std::string result(s);
  result += text;
  result += s;
  return result;
}

std::string getRange(std::string_view text, std::int64_t start, std::optional<std::int64_t> end) {
  const std::u16string units = toUtf16(text);
  const auto length = static_cast<std::int64_t>(units.size());
  // An end past the text is cut to its length, but a start past the end throws. A negative end is
  // not counted from the back: it makes the check below fail for each start.
  const std::int64_t stop = std::min(end.value_or(length), length);
  if (start < 0 || start > stop) {
    throw std::out_of_range("RangeError (start): Invalid value: Not in inclusive range 0.." +
                            intToText(stop) + ": " + intToText(start));
  }
  return sliceUnits(units, start, stop);
}

std::string slice(std::string_view text, std::int64_t start, std::optional<std::int64_t> end) {
  return stringSlice(text, start, end);
}

// One forward pass notes where the first kept character starts and where the last one ends: "  ab
// " gives 2 and 4. Malformed bytes decode to negative values, count as kept and are therefore
// preserved.
std::string trim(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    if (!isTrimmed(nextCodePoint(text, i))) {
      begin = std::min(begin, at);
      end = i;
    }
  }
  // A text without any kept character leaves begin at the size and end at 0.
  if (begin >= end) return {};
  return std::string(text.substr(begin, end - begin));
}

std::string trimMid(std::string_view text) {
  // Text between the runs of two or more white-space characters is copied
  // as it stands, a run at a time.
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t runStart = i;
    std::size_t runLength = 0;
    while (i < text.size()) {
      // Decodes with a copy of the offset, so that i stays on the character that ends the run.
      std::size_t next = i;
      if (!isWhiteSpace(nextCodePoint(text, next))) break;
      i = next;
      ++runLength;
    }
    // In "a \t b" the run has three characters and becomes one space. A single white-space
    // character is kept as it is, even a tab or line end.
    if (runLength >= 2) {
      out.append(text.substr(copied, runStart - copied));
      out += ' ';
      copied = i;
    } else if (runLength == 0) {
      // Steps over one ordinary character. After a run of one, i has already moved on, so the
      // outer loop advances in each case.
      nextCodePoint(text, i);
    }
  }
  out.append(text.substr(copied));
  return out;
}

std::string trimAll(std::string_view text) {
  // Trimming first keeps runs at the ends from turning into single spaces there.
  return trimMid(trim(text));
}

bool isBlank(std::string_view text) {
  return trimAll(text).empty();
}

bool isNotBlank(std::string_view text) {
  return !isBlank(text);
}

std::string ifEmpty(std::string_view text, std::string_view fallback) {
  return std::string(text.empty() ? fallback : text);
}

std::string capitalizeFirst(std::string_view text) {
  const icu::UnicodeString unicode = unicodeOf(text);
  if (unicode.isEmpty()) return {};
  // Takes one UTF-16 unit. Half of a surrogate pair has no upper case, so it passes unchanged and
  // meets its other half again in the append.
  icu::UnicodeString first(unicode, 0, 1);
  first.toUpper(icu::Locale::getRoot());
  return utf8Of(first.append(unicode, 1, unicode.length() - 1));
}

// Text without letters counts as upper case too, including the empty text.
bool isUpperCase(std::string_view text) {
  return toUpperCase(text) == text;
}

std::string camelCaseToDashCase(std::string_view text) {
  // Keeps an abbreviation together: "PDF" becomes "pdf", not "p-d-f".
  if (isUpperCase(text)) return toLowerCase(text);
  // The form with blanks on both sides goes first; otherwise one of the two blanks would be left
  // behind.
  std::string value = replaceAll(text, " & ", "");
  value = replaceAll(value, " &", "");
  value = replaceAll(value, "& ", "");
  value = trimAll(value);
  std::string joined;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = value.find(' ', start);
    // With no further blank, the subtraction gives a length past the end, which substr cuts to the
    // rest of the text.
    joined += capitalizeFirst(std::string_view(value).substr(start, blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  // "fooBar baz" is "FooBarBaz" by now and turns into "-foo-bar-baz"; the dash in front is dropped
  // afterwards.
  std::string dashed;
  for (char ch : joined) {
    if (ch >= 'A' && ch <= 'Z') {
      dashed += '-';
      dashed += static_cast<char>(ch - 'A' + 'a');
    } else {
      dashed += ch;
    }
  }
  if (dashed.starts_with('-')) dashed.erase(0, 1);
  // Each capital got its own dash, so "KIVFoo" arrives here as "k-i-v-foo" and leaves as
  // "kiv-foo".
  if (dashed.starts_with("k-i-v-")) dashed.replace(0, 6, "kiv-");
  return dashed;
}

std::int64_t count(std::string_view text, std::string_view marker) {
  // An empty marker matches before each UTF-16 unit and at the end: "abc" gives 4.
  if (marker.empty()) return static_cast<std::int64_t>(utf16Length(text)) + 1;
  std::int64_t hits = 0;
  // The search resumes one byte after each hit, so overlapping hits count: "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(marker); at != std::string_view::npos;
       at = text.find(marker, at + 1)) {
    ++hits;
  }
  return hits;
}

std::string resolveSoftHyphen(std::string_view text) {
  // A text that is nothing but the marker stays visible instead of becoming a lone soft hyphen.
  if (text == "--") return std::string(text);
  return replaceAll(text, "--", "\u00AD");
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match at the same place forever.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos;
       at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    // Continues behind the match, so hits do not overlap and the replacement is not searched:
    // "aaa" with "aa" to "b" gives "ba".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string htmlEscape(std::string_view text) {
  // Decoding first keeps references from being escaped twice: "&#60;" becomes "<" and then "&lt;",
  // not "&amp;#60;".
  const std::string unescaped = htmlUnescape(text);
  std::string escaped;
  escaped.reserve(unescaped.size());
  for (char ch : unescaped) {
    switch (ch) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '/':
        escaped += "&#47;";
        break;
      default:
        escaped += ch;
    }
  }
  // These steps insert "&" themselves, so they must come after the loop that escapes it.
  return encodeTabs(encodeLineEnds(encodeParentheses(encodeBrackets(escaped))));
}

std::string htmlUnescape(std::string_view text) {
  return decodeTabs(decodeLineEnds(decodeCharacterReferences(text)));
}

std::string encodeBrackets(std::string_view text) {
  return replaceAll(replaceAll(text, "[", "&#91;"), "]", "&#93;");
}

std::string encodeParentheses(std::string_view text) {
  return replaceAll(replaceAll(text, "(", "&#40;"), ")", "&#41;");
}

std::string encodeLineEnds(std::string_view text) {
  // The pair must go first, or it would be split into "&srt;&hrt;".
  std::string value = replaceAll(text, "\\r\\n", "&crlf;");
  value = replaceAll(value, "\\n", "&hrt;");
  return replaceAll(value, "\\r", "&srt;");
}

std::string encodeTabs(std::string_view text) {
  return replaceAll(text, "\\t", "&tab;");
}

std::string decodeLineEnds(std::string_view text) {
  std::string value = replaceAll(text, "&crlf;", "\r\n");
  value = replaceAll(value, "&hrt;", "\n");
  return replaceAll(value, "&srt;", "\r");
}

std::string decodeTabs(std::string_view text) {
  return replaceAll(text, "&tab;", "\t");
}

}  // namespace StringExtension

// Negative positions count from the end: -3 and -1 on "abcdef" become 3 and 5 and give "de".
// Positions outside the text are clamped and a reversed range is empty, so unlike getRange this
// does not throw for them.
std::string stringSlice(std::string_view text, std::int64_t start,
                        std::optional<std::int64_t> end) {
  const std::u16string units = toUtf16(text);
  const auto length = static_cast<std::int64_t>(units.size());
  std::int64_t from = start < 0 ? start + length : start;
  std::int64_t to = end.value_or(length);
  if (to < 0) to += length;
  from = clampIndex(from, 0, length);
  to = clampIndex(to, 0, length);
  return sliceUnits(units, from, to);
}

bool looksLikeJsonObject(std::string_view text) {
  // The size check also guards front() and back(), which must not be called on an empty view.
  // Surrounding blanks are not skipped.
  return text.size() >= 2 && text.front() == '{' && text.back() == '}';
}

bool looksLikeJsonArray(std::string_view text) {
  return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

bool isJsonParsable(std::string_view text) {
  // Checks the syntax without building a document or throwing on malformed text.
  return nlohmann::json::accept(text);
}

bool looksLikeJson(std::string_view text) {
  // The cheap look at both ends saves parsing most other text, and it excludes bare values: "42"
  // is parsable but gives false here.
  return (looksLikeJsonObject(text) || looksLikeJsonArray(text)) && isJsonParsable(text);
}

bool looksLikeHexColor(std::string_view text) {
  // "#" with three or six digits; this also keeps front() off an empty view.
  if (text.size() != 4 && text.size() != 7) return false;
  if (text.front() != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
  });
}
