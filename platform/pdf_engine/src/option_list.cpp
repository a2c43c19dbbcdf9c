/*
 * Parses option-list text into ordered key and value pairs and converts values on request. parse
 * builds on parseAny, which splits the text using readBraced and readToken, and then rejects
 * unknown keys. Values keep their raw text, so escapes, nested lists and number syntax are dealt
 * with only when an accessor asks; a malformed number is therefore reported at that point, not
 * during parsing. The typed accessors look keys up through find and use their fallback only when
 * the key is absent, never for a bad value.
 */
#include "option_list.h"

#include <algorithm>
#include <limits>

#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads a braced group starting at text[pos] == '{'; returns its inner raw
// text and moves pos past the closing brace.
std::string readBraced(std::string_view text, size_t& pos) {
  // Depth counts open braces: for "{a {b} c} x" it goes 1, 2, 1, 0, the result is "a {b} c" and
  // pos stops at the space before x.
  int depth = 0;
  const size_t start = pos + 1;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    // An escaped character is stepped over so that an escaped brace does not change the depth. The
    // backslash stays in the result for text() to resolve.
    if (c == '\\' && pos + 1 < text.size()) {
      ++pos;
      continue;
    }
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) {
        std::string inner(text.substr(start, pos - start));
        ++pos;
        return inner;
      }
    }
  }
  throw EngineError(kErrOption, "Option list has an unbalanced '{': " + std::string(text));
}

// Only whitespace ends a token, so a value may contain '=' or braces: in a=b{c the value is "b{c".
std::string readToken(std::string_view text, size_t& pos) {
  const size_t start = pos;
  while (pos < text.size() && !isSpace(text[pos])) ++pos;
  return std::string(text.substr(start, pos - start));
}

}  // namespace

// Changes ASCII letters only, independent of the locale, and leaves the bytes of UTF-8 characters
// alone.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string OptionValue::text() const {
  // Escapes exist only inside braces; in a plain token a backslash is an ordinary character.
  if (!braced_) return raw_;
  std::string out;
  out.reserve(raw_.size());
  for (size_t i = 0; i < raw_.size(); ++i) {
    const char c = raw_[i];
    // A backslash before any other character is kept, so a braced a\{b\n becomes a{b\n with the
    // last backslash still in place.
    if (c == '\\' && i + 1 < raw_.size() &&
        (raw_[i + 1] == '{' || raw_[i + 1] == '}' || raw_[i + 1] == '\\')) {
      out += raw_[++i];
    } else {
      out += c;
    }
  }
  return out;
}

// Splits the raw text rather than text(), so escaped braces inside a nested group are still marked
// as such. A raw "3 {a b} 2" gives three items, the middle one braced, and a plain token gives a
// list of one.
std::vector<OptionValue> OptionValue::items() const {
  std::vector<OptionValue> out;
  std::string_view text = raw_;
  size_t pos = 0;
  while (pos < text.size()) {
    if (isSpace(text[pos])) {
      ++pos;
    } else if (text[pos] == '{') {
      out.emplace_back(readBraced(text, pos), true);
    } else {
      out.emplace_back(readToken(text, pos), false);
    }
  }
  return out;
}

// Walks the text once, storing items in written order. "LineWidth=2 dasharray={3 2} fill" gives
// linewidth with "2", dasharray with the braced "3 2", and fill with "true". Keys are lower-cased
// here, so lookups can compare exactly.
OptionList OptionList::parseAny(std::string_view text) {
  OptionList list;
  size_t pos = 0;
  while (pos < text.size()) {
    if (isSpace(text[pos])) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    while (pos < text.size() && !isSpace(text[pos]) && text[pos] != '=' && text[pos] != '{' &&
           text[pos] != '}')
      ++pos;
    std::string key = lowerCase(text.substr(start, pos - start));
    // Reached when an item starts with '=' or a brace. It also catches "a = b": a is stored as a
    // bare key, and the '=' after the space has no key.
    if (key.empty())
      throw EngineError(kErrOption, "Option list has a value without a key at '" +
                                        std::string(text.substr(start)) + "'");
    if (pos < text.size() && text[pos] == '=') {
      ++pos;
      if (pos < text.size() && text[pos] == '{') {
        std::string inner = readBraced(text, pos);
        list.entries_.emplace_back(std::move(key), OptionValue(std::move(inner), true));
      } else {
        // The token may be empty: "a= b" stores an empty value for a and then b as a bare key.
        list.entries_.emplace_back(std::move(key), OptionValue(readToken(text, pos), false));
      }
    } else if (pos < text.size() && (text[pos] == '{' || text[pos] == '}')) {
      throw EngineError(kErrOption, "Option list has a misplaced brace after '" + key + "'");
    } else {
      list.entries_.emplace_back(std::move(key), OptionValue("true", false));
    }
  }
  return list;
}

OptionList OptionList::parse(std::string_view text, Keys known, Keys ignored) {
  OptionList list = parseAny(text);
  // Checks each stored entry, repeats included. Stored keys are lower case, so the names in known
  // and ignored must be too.
  for (const auto& entry : list.entries_) {
    const std::string& key = entry.first;
    auto matches = [&](std::string_view k) { return k == key; };
    if (std::none_of(known.begin(), known.end(), matches) &&
        std::none_of(ignored.begin(), ignored.end(), matches))
      throw EngineError(kErrUnknownOption, "Unknown option '" + key + "'");
  }
  return list;
}

const OptionValue* OptionList::find(std::string_view key) const {
  // Searching from the back makes the last of several equal keys win. The key passed in must be
  // lower case, and the pointer refers into this list.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

bool parseBoolean(std::string_view key, const OptionValue& value) {
  const std::string word = lowerCase(value.text());
  if (word == "true") return true;
  if (word == "false") return false;
  throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' has the value '" +
                                         value.text() + "', which is not a boolean");
}

double parseNumberValue(std::string_view key, std::string_view text) {
  if (auto n = parseNumber(text)) return *n;
  throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' has the value '" +
                                         std::string(text) + "', which is not a number");
}

bool OptionList::flag(std::string_view key, bool fallback) const {
  const OptionValue* value = find(key);
  return value ? parseBoolean(key, *value) : fallback;
}

std::optional<double> OptionList::number(std::string_view key) const {
  const OptionValue* value = find(key);
  if (!value) return std::nullopt;
  return parseNumberValue(key, value->text());
}

double OptionList::number(std::string_view key, double fallback) const {
  return number(key).value_or(fallback);
}

// With whole 200, "50%" gives 100 while a plain "50" gives 50. The fallback is returned as it is,
// without scaling.
double OptionList::numberOrPercent(std::string_view key, double whole, double fallback) const {
  const OptionValue* value = find(key);
  if (!value) return fallback;
  std::string text = value->text();
  if (!text.empty() && text.back() == '%') {
    text.pop_back();
    return parseNumberValue(key, text) / 100.0 * whole;
  }
  return parseNumberValue(key, text);
}

int OptionList::integer(std::string_view key, int fallback) const {
  const OptionValue* value = find(key);
  if (!value) return fallback;
  const double n = parseNumberValue(key, value->text());
  // Compared before the conversion, which is undefined out of range.
  if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()))
    throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' has the value '" +
                                           value->text() + "', which is outside the integer range");
  // Whole values in any number syntax pass, such as "3.0" or "1e3"; "2.5" truncates to 2, differs
  // and is rejected.
  if (n != static_cast<int>(n))
    throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' has the value '" +
                                           value->text() + "', which is not an integer");
  return static_cast<int>(n);
}

std::string OptionList::keyword(std::string_view key, std::string_view fallback) const {
  const OptionValue* value = find(key);
  return value ? lowerCase(value->text()) : std::string(fallback);
}

std::string OptionList::text(std::string_view key, std::string_view fallback) const {
  const OptionValue* value = find(key);
  return value ? value->text() : std::string(fallback);
}

// An option given as an empty group yields an empty vector when count is 0, which is distinct from
// the nullopt of an absent one. With count 4, "3 2" fails because only two numbers were read.
std::optional<std::vector<double>> OptionList::numbers(std::string_view key, size_t count) const {
  const OptionValue* value = find(key);
  if (!value) return std::nullopt;
  std::vector<double> out;
  for (const OptionValue& item : value->items()) out.push_back(parseNumberValue(key, item.text()));
  if (count != 0 && out.size() != count)
    throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' needs " +
                                           intText(static_cast<long long>(count)) +
                                           " numbers, not '" + value->text() + "'");
  return out;
}

}  // namespace pdfengine
