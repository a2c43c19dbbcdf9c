#include "pkg_core/utf16.h"

#include <unicode/unistr.h>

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

std::size_t utf16Length(std::string_view text) {
  return toUtf16(text).size();
}
