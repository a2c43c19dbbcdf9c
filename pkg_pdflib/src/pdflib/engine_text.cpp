#include "pkg_pdflib/engine_text.h"

#include <cstring>
#include <stdexcept>

namespace {

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t codePoint;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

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
    if (c == '\\' || c == '{' || c == '}') value += '\\';
    value += c;
  }
  return value + "}";
}

}  // namespace EngineText
