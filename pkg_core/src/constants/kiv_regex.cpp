/*
 * Runs ECMAScript patterns over wide strings that hold one element per code point instead of over
 * UTF-8 bytes. The constructor sends the pattern through widenWhiteSpace before std::wregex
 * compiles it. firstMatch decodes the subject with the same codePoints helper and turns the groups
 * back into UTF-8, so callers deal in UTF-8 alone.
 */
#include "kiv_regex.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "pkg_core/utf16.h"

namespace {

// The white space of "\s", written for a character class.
constexpr std::wstring_view kWhiteSpaceClassBody =
    L"\t\n\v\f\r \u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF";

std::wstring codePoints(std::string_view text) {
  std::wstring result;
  result.reserve(text.size());
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  while (i < length) {
    UChar32 c;
    // U8_NEXT moves i past the sequence and gives a negative c for ill-formed bytes; these become
    // U+FFFD and decoding goes on.
    U8_NEXT(bytes, i, length, c);
    result.push_back(static_cast<wchar_t>(c < 0 ? 0xFFFD : c));
  }
  return result;
}

std::string utf8(std::wstring_view text) {
  std::string result;
  result.reserve(text.size());
  for (wchar_t c : text) result += utf8OfCodePoint(static_cast<char32_t>(c));
  return result;
}

// Rewrites "\s" as the full white-space set: "[...]" outside a class, the bare
// set inside one.
std::wstring widenWhiteSpace(std::string_view pattern) {
  const std::wstring source = codePoints(pattern);
  std::wstring result;
  bool inClass = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const wchar_t c = source[i];
    // An escape is consumed as a pair, so "\[" and "\]" leave inClass alone and the "s" after an
    // escaped backslash stays a letter.
    if (c == L'\\' && i + 1 < source.size()) {
      if (source[i + 1] == L's') {
        if (inClass) {
          result += kWhiteSpaceClassBody;
        } else {
          result += L'[';
          result += kWhiteSpaceClassBody;
          result += L']';
        }
      } else {
        result += c;
        result += source[i + 1];
      }
      ++i;
      continue;
    }
    if (c == L'[') inClass = true;
    if (c == L']') inClass = false;
    result += c;
  }
  return result;
}

}  // namespace

KivRegex::KivRegex(std::string_view pattern, bool ignoreCase)
    : regex_(widenWhiteSpace(pattern),
             ignoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript) {}

std::optional<std::vector<std::string>> KivRegex::firstMatch(std::string_view text) const {
  const std::wstring subject = codePoints(text);
  std::wsmatch match;
  if (!std::regex_search(subject, match, regex_)) return std::nullopt;
  std::vector<std::string> groups;
  // A group that took no part in the match becomes an empty text, which keeps the later group
  // numbers in place.
  for (const auto& group : match) groups.push_back(group.matched ? utf8(group.str()) : "");
  return groups;
}
