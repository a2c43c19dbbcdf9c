/*
 * Builds the texts for script errors and the text form of JSON values. The field reader and the
 * token factory report wrong kinds through throwWrongType, and enumeration names are looked up
 * from jsonValueText.
 */
#include "pkg_pdflib_tokens/script_errors.h"

#include "pkg_core/number_text.h"

namespace {

// A null pointer means that no value was found and differs from a JSON null, which gives "null".
std::string_view kindOf(const ScriptJson* value) {
  if (!value) return "missing";
  switch (value->type()) {
    case ScriptJson::value_t::null:
      return "null";
    case ScriptJson::value_t::string:
      return "a text";
    case ScriptJson::value_t::boolean:
      return "a flag";
    case ScriptJson::value_t::number_integer:
    case ScriptJson::value_t::number_unsigned:
    case ScriptJson::value_t::number_float:
      return "a number";
    case ScriptJson::value_t::array:
      return "a list";
    case ScriptJson::value_t::object:
      return "a map";
    case ScriptJson::value_t::binary:
    case ScriptJson::value_t::discarded:
      break;
  }
  return "a callback";
}

}  // namespace

// Does not return, and callers rely on that to skip the conversion after a failed check. Example:
// Arc: "closed" must be a flag, but is a text.
void throwWrongType(std::string_view token, std::string_view key, std::string_view expected,
                    const ScriptJson* found) {
  throw ScriptTypeError(std::string(token) + ": \"" + std::string(key) + "\" must be " +
                        std::string(expected) + ", but is " + std::string(kindOf(found)));
}

// Texts come back without quotes, unlike dump().
std::string jsonValueText(const ScriptJson& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_float()) return doubleToText(value.get<double>());
  // Must precede the integer test, which is also true for unsigned values. Otherwise
  // 18446744073709551615 would pass through a signed 64-bit integer and come out as -1.
  if (value.is_number_unsigned()) return value.dump();
  if (value.is_number_integer()) return intToText(value.get<std::int64_t>());
  return value.dump();
}

// Only builds the message. The wording covers a token shared by two parents as well as a true
// cycle.
std::string tokenCycleMessage(std::string_view tokenTypeText) {
  return std::string(tokenTypeText) +
         ": cycle detected in token graph. Token has already been visited (duplicate tokens are "
         "not allowed).";
}
