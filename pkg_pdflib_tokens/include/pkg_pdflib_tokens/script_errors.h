#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "pkg_pdflib_interfaces/script_json.h"

// A value of the wrong JSON type in a script map.
class ScriptTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fails with a ScriptTypeError saying which token key wanted which kind of
// value and what it held ("missing" when found is null).
[[noreturn]] void throwWrongType(std::string_view token, std::string_view key,
                                 std::string_view expected, const ScriptJson* found);

// A JSON value as it is named in messages: a text as it stands, a number in
// the system's number form, anything else in its JSON text.
std::string jsonValueText(const ScriptJson& value);

// The message of a token met twice in one walk or write of a tree.
std::string tokenCycleMessage(std::string_view tokenTypeText);
