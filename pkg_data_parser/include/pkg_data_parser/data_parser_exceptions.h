#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A refusal of the table parser. It holds one text, the set of the keys or
// header texts concerned ("{" + members joined by ", " + "}"), and a stack
// trace, which the parser leaves empty.
class DataParserException : public std::runtime_error {
 public:
  DataParserException(const std::string& kind, std::string text);

  const std::string& text() const { return text_; }
  const std::string& stackTrace() const { return stackTrace_; }

  // "{" + members joined by ", " + "}".
  static std::string setText(const std::vector<std::string>& members);

 private:
  std::string text_;
  std::string stackTrace_;
};

// Sheets of the sheet map that the spreadsheet lacks.
class MissingSheetsException : public DataParserException {
 public:
  explicit MissingSheetsException(std::string text)
      : DataParserException("MissingSheetsException", std::move(text)) {}
};

// Header keys that the best header row lacks.
class MissingHeadersException : public DataParserException {
 public:
  explicit MissingHeadersException(std::string text)
      : DataParserException("MissingHeadersException", std::move(text)) {}
};

// Texts that occur more than once in the header row.
class DuplicateHeadersException : public DataParserException {
 public:
  explicit DuplicateHeadersException(std::string text)
      : DataParserException("DuplicateHeadersException", std::move(text)) {}
};
