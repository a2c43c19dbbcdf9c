/*
 * Converts one sheet cell in place, replacing line breaks and tabs before it trims, so that those
 * at the ends survive as entity texts.
 */
#include "cell_text.h"

#include <string_view>

#include "pkg_core/string_extension.h"

namespace {

std::string lineBreaksAndTabsAsEntities(std::string_view text) {
  // The pair has to go first, or "\r\n" would end up as "&srt;&hrt;".
  std::string result = StringExtension::replaceAll(text, "\r\n", "&crlf;");
  result = StringExtension::replaceAll(result, "\n", "&hrt;");
  result = StringExtension::replaceAll(result, "\r", "&srt;");
  return StringExtension::replaceAll(result, "\t", "&tab;");
}

}  // namespace

bool convertCellText(std::string& cell) {
  std::string converted = cell.find_first_of("\r\n\t") == std::string::npos
                              ? StringExtension::trim(cell)
                              : StringExtension::trim(lineBreaksAndTabsAsEntities(cell));
  static constexpr std::string_view softHyphen = "\xC2\xAD";
  // Comes after the trim, so a soft hyphen behind leading blanks is found too.
  if (converted.starts_with(softHyphen)) converted.erase(0, softHyphen.size());
  if (converted == cell) return false;
  cell = std::move(converted);
  return true;
}
