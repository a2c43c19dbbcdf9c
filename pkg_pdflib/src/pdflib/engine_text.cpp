/*
 * Checks and quotes text at the engine boundary: toStr copies a C string and throws on null or
 * invalid UTF-8, and optionValue wraps a value for an option list.
 */
#include "pkg_pdflib/engine_text.h"

#include <cstring>
#include <stdexcept>

#include "pkg_core/utf16.h"

namespace EngineText {

std::string toStr(const char* text) {
  if (text == nullptr) throw std::runtime_error("The engine answered no text (null pointer)");
  std::string decoded(text, std::strlen(text));
  if (!isValidUtf8(decoded))
    throw std::runtime_error("The engine answered a text that is not UTF-8");
  return decoded;
}

std::string optionValue(std::string_view text) {
  std::string value = "{";
  for (char c : text) {
    // The backslash keeps inner braces from ending the value early: a}b becomes {a\}b}.
    if (c == '\\' || c == '{' || c == '}') value += '\\';
    value += c;
  }
  return value + "}";
}

}  // namespace EngineText
