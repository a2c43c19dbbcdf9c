#pragma once

#include <string>
#include <string_view>

// Texts crossing to and from the engine.
namespace EngineText {

// A text result of the engine, decoded at once: the bytes up to the first NUL
// as UTF-8. A null pointer or malformed UTF-8 fails with std::runtime_error.
// The engine's memory is never freed.
std::string toStr(const char* text);

// A path or outside text as one value of an engine option list: in braces,
// with "\", "{" and "}" escaped by a backslash, so that blanks and braces in
// the text cannot end the value or the list ("/a b}" -> "{/a b\}}").
std::string optionValue(std::string_view text);

}  // namespace EngineText
