#pragma once

#include <string>

// The cell conversion of a sheet: line breaks and tabs become entity texts
// ("&crlf;", "&hrt;", "&srt;", "&tab;"), Unicode white space and U+FEFF are
// trimmed at both ends, and one leading soft hyphen is dropped. Answers whether
// the cell changed.
bool convertCellText(std::string& cell);
