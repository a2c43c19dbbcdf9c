/*
 * Reads a whole file, settles its encoding once for all the bytes, and only then splits it into
 * lines.
 */
#include "text_lines.h"

#include "file_bytes.h"
#include "pkg_core/utf16.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.emplace_back(text, start, i - start);
    // CR LF counts as one terminator; "a\r\n\r\nb" thus gives "a", an empty line and "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.emplace_back(text, start);
  return lines;
}

}  // namespace

std::vector<std::string> readTextLines(const std::filesystem::path& file) {
  const std::string bytes = readFileBytes(file);
  return splitLines(isValidUtf8(bytes) ? bytes : latin1ToUtf8(bytes));
}
