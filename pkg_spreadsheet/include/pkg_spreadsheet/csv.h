#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A failure to split delimited text: "Invalid row!" or "incomplete or invalid last row".
class CsvFormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One way of splitting lines of delimited text into fields.
struct CSV {
  char separator;
  char quote;
  bool multiLine;  // a field opened by a quote may continue on the next line

  static const CSV comma;      // ",", double quote, multi-line
  static const CSV semicolon;  // ";", double quote
  static const CSV tab;        // tab, ESC as quote: in effect no quoting

  struct SplitRow {
    std::vector<std::string> fields;
    bool complete = true;  // false: a quoted field does not close in the text
  };

  // Splits the lines into rows; a quoted field spanning lines (multi-line only)
  // keeps its line breaks as CR LF.
  std::vector<std::vector<std::string>> parseLines(const std::vector<std::string>& lines) const;

  // Splits one text into fields. A doubled quote inside a quoted field reads as one quote.
  SplitRow parseIncompleteRow(std::string_view text) const;
};
