#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are held as UTF-8 but measured, indexed and compared in UTF-16 code
// units. Invalid UTF-8 input and lone surrogates come out as U+FFFD.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

// The number of UTF-16 code units of a UTF-8 text.
std::size_t utf16Length(std::string_view text);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The UTF-8 bytes of one code point; a surrogate or a value above U+10FFFF
// gives U+FFFD.
std::string utf8OfCodePoint(char32_t codePoint);

// Latin-1 bytes as UTF-8, every byte one character: the fallback for text
// files that are not well-formed UTF-8.
std::string latin1ToUtf8(std::string_view bytes);
// The reverse, for writing such a file back as it was read; a character
// beyond U+00FF becomes "?".
std::string utf8ToLatin1(std::string_view text);
