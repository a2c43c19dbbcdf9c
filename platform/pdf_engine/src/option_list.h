// The engine's one option-list parser.
//
// Syntax: whitespace-separated items `key=value`; a bare `key` means
// `key=true`. A value is a token (up to the next whitespace) or a braced
// group `{...}` that may nest and may hold free text; inside braces `\{`,
// `\}` and `\\` stand for the characters themselves. Keys and keyword values
// are case-insensitive; when a key repeats, the later item wins.
//
// Each function parses its options against the keys it knows; any other key
// fails the call with a message naming it. Keys that a function accepts but
// ignores are listed with the function (see the `ignored` sets in the api_*
// files); they are options whose effect our engine has anyway or that have no
// meaning for it (for example `tempdirname`, as the engine writes its
// temporary files beside the target file, and `inmemory`, as input files are
// always read on demand).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdfengine {

class OptionValue {
 public:
  OptionValue() = default;
  OptionValue(std::string raw, bool braced) : raw_(std::move(raw)), braced_(braced) {}

  // The value as written, braces removed, escapes kept.
  const std::string& raw() const { return raw_; }
  bool braced() const { return braced_; }
  // The value as text, with `\{`, `\}` and `\\` resolved.
  std::string text() const;
  // The value read as a list: its tokens and braced groups.
  std::vector<OptionValue> items() const;

 private:
  std::string raw_;
  bool braced_ = false;
};

class OptionList {
 public:
  using Keys = std::initializer_list<std::string_view>;

  // Parses text; a key in neither `known` nor `ignored` is an error.
  static OptionList parse(std::string_view text, Keys known, Keys ignored = {});
  // Parses text without checking keys (nested option lists checked by caller).
  static OptionList parseAny(std::string_view text);

  bool has(std::string_view key) const { return find(key) != nullptr; }
  const OptionValue* find(std::string_view key) const;

  bool flag(std::string_view key, bool fallback) const;
  double number(std::string_view key, double fallback) const;
  std::optional<double> number(std::string_view key) const;
  // A number or a percentage ("50%") of `whole`.
  double numberOrPercent(std::string_view key, double whole, double fallback) const;
  int integer(std::string_view key, int fallback) const;
  // The value lower-cased; fallback when absent.
  std::string keyword(std::string_view key, std::string_view fallback) const;
  std::string text(std::string_view key, std::string_view fallback = {}) const;
  // A braced list of numbers; nullopt when absent. `count` 0 accepts any
  // length, else exactly that many.
  std::optional<std::vector<double>> numbers(std::string_view key, size_t count = 0) const;

  const std::vector<std::pair<std::string, OptionValue>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, OptionValue>> entries_;
};

// Reads a token as a boolean ("true"/"false", any letter case); throws naming
// the key otherwise.
bool parseBoolean(std::string_view key, const OptionValue& value);
double parseNumberValue(std::string_view key, std::string_view text);
std::string lowerCase(std::string_view text);

}  // namespace pdfengine
