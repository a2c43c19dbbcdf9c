/*
 * Converts text between UTF-8, UTF-16 and Latin-1, and checks UTF-8, with the help of ICU. Sizes
 * are narrowed to 32-bit signed integers for ICU, so the inputs to those calls must stay below 2
 * GiB.
 */
#include "pkg_core/utf16.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

std::u16string toUtf16(std::string_view text) {
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

std::string fromUtf16(std::u16string_view text) {
  const icu::UnicodeString unicode(text.data(), static_cast<std::int32_t>(text.size()));
  std::string result;
  unicode.toUTF8String(result);
  return result;
}

// Counts code units, not characters: U+1F600 takes four bytes in UTF-8 and counts as 2 here.
std::size_t utf16Length(std::string_view text) {
  return toUtf16(text).size();
}

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  // The loop has no step of its own because U8_NEXT moves i past the sequence it reads.
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string utf8OfCodePoint(char32_t codePoint) {
  std::uint8_t bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  UBool error = false;
  U8_APPEND(bytes, length, U8_MAX_LENGTH, codePoint, error);
  // Surrogates and values above 0x10FFFF have no UTF-8 form and become the replacement character.
  if (error) return "\uFFFD";
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      text += byte;
    } else {
      // 0xE9 becomes the two bytes 0xC3 0xA9: the top two bits go into the first, the low six into
      // the second.
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

std::string utf8ToLatin1(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::string result;
  result.reserve(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // An ill-formed sequence gives a negative c, and like a code point above 0xFF it is written as
    // one "?".
    result += (c >= 0 && c <= 0xFF) ? static_cast<char>(c) : '?';
  }
  return result;
}
