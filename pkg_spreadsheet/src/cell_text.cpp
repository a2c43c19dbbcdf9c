#include "cell_text.h"

#include <cstdint>
#include <string_view>

namespace {

// Decodes the code point that starts at `pos`; answers its byte length, or 0 when
// the bytes there are no well-formed UTF-8 sequence.
std::size_t decodeAt(std::string_view text, std::size_t pos, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return length;
}

bool isTrimmed(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = text.find(from);
  if (pos == std::string::npos) return;
  std::string result;
  result.reserve(text.size() + 8);
  std::size_t start = 0;
  while (pos != std::string::npos) {
    result.append(text, start, pos - start);
    result.append(to);
    start = pos + from.size();
    pos = text.find(from, start);
  }
  result.append(text, start);
  text = std::move(result);
}

}  // namespace

bool convertCellText(std::string& cell) {
  bool changed = false;
  if (cell.find_first_of("\r\n\t") != std::string::npos) {
    replaceAll(cell, "\r\n", "&crlf;");
    replaceAll(cell, "\n", "&hrt;");
    replaceAll(cell, "\r", "&srt;");
    replaceAll(cell, "\t", "&tab;");
    changed = true;
  }

  std::size_t begin = 0;
  while (begin < cell.size()) {
    char32_t c = 0;
    const std::size_t length = decodeAt(cell, begin, c);
    if (length == 0 || !isTrimmed(c)) break;
    begin += length;
  }
  std::size_t end = cell.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(cell[start]) & 0xC0) == 0x80) --start;
    char32_t c = 0;
    const std::size_t length = decodeAt(cell, start, c);
    if (length != end - start || !isTrimmed(c)) break;
    end = start;
  }
  if (begin != 0 || end != cell.size()) {
    cell = cell.substr(begin, end - begin);
    changed = true;
  }

  static constexpr std::string_view softHyphen = "\xC2\xAD";
  if (cell.starts_with(softHyphen)) {
    cell.erase(0, softHyphen.size());
    changed = true;
  }
  return changed;
}
