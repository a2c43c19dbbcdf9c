/*
 * Splits lines of separated text into rows of fields. parseLines hands each line to
 * parseIncompleteRow, which reports an unclosed quoted field as an incomplete row; with multiLine
 * set, the next lines are joined on until the row is complete, otherwise the row fails.
 */
#include "pkg_spreadsheet/csv.h"

const CSV CSV::comma{',', '"', true};
const CSV CSV::semicolon{';', '"', false};
// The quote here is the escape character, so double quotes in tab-separated text are plain data.
const CSV CSV::tab{'\t', '\x1B', false};

CSV::SplitRow CSV::parseIncompleteRow(std::string_view text) const {
  SplitRow result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char first = text[pos];
    if (first == separator) {
      // A separator where a field should start stands for an empty field: "a,,b" gives three
      // fields. One at the very end adds none, so "a," gives one.
      result.fields.emplace_back();
      ++pos;
      continue;
    }
    if (first != quote) {
      std::size_t end = pos;
      while (end < text.size() && text[end] != separator && text[end] != quote) ++end;
      if (end < text.size() && text[end] == quote) throw CsvFormatException("Invalid row!");
      result.fields.emplace_back(text.substr(pos, end - pos));
      pos = end < text.size() ? end + 1 : end;
      continue;
    }
    // A quoted field: characters other than the quote, or pairs of quotes, up to
    // a closing quote that stands before a separator or the end of the text.
    std::string field;
    std::size_t scan = pos + 1;
    bool closed = false;
    while (scan < text.size()) {
      if (text[scan] != quote) {
        field += text[scan++];
      } else if (scan + 1 < text.size() && text[scan + 1] == quote) {
        field += quote;
        scan += 2;
      } else {
        closed = true;
        break;
      }
    }
    const std::size_t after = scan + 1;
    // A closing quote followed by other text also counts as incomplete, as in "a"b.
    if (!closed || (after < text.size() && text[after] != separator)) {
      result.complete = false;
      return result;
    }
    result.fields.push_back(std::move(field));
    pos = after < text.size() ? after + 1 : after;
  }
  return result;
}

std::vector<std::vector<std::string>> CSV::parseLines(const std::vector<std::string>& lines) const {
  std::vector<std::vector<std::string>> rows;
  std::string pending;
  bool hasPending = false;
  for (const std::string& line : lines) {
    if (!hasPending) {
      SplitRow split = parseIncompleteRow(line);
      if (split.complete) {
        rows.push_back(std::move(split.fields));
      } else if (!multiLine) {
        throw CsvFormatException("Invalid row!");
      } else {
        pending = line;
        hasPending = true;
      }
      continue;
    }
    // The parser keeps no state between calls, so the joined text is parsed again from its start.
    // The break inside the field becomes "\r\n" whatever it was in the source.
    pending += "\r\n";
    pending += line;
    SplitRow split = parseIncompleteRow(pending);
    if (split.complete) {
      rows.push_back(std::move(split.fields));
      pending.clear();
      hasPending = false;
    }
  }
  if (hasPending) throw CsvFormatException("incomplete or invalid last row");
  return rows;
}
