#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pkg_spreadsheet/sheet.h"

// A file whose extension is none of the supported ones.
class UnhandledFormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A workbook that cannot be decoded; the message names the file.
class SpreadsheetReadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One spreadsheet file and the sheets read from it. The extension decides the
// reader: xlsx, xlsm and ods are decoded workbooks, csv and tsv delimited text.
class Spreadsheet {
 public:
  static const std::vector<std::string>& getSupportedFileExtensions();

  // Fails with "Unhandled format '.<extension>'." for any other extension. Reads nothing yet.
  explicit Spreadsheet(std::filesystem::path file);

  // Reads every sheet of the file; on failure no sheet is kept.
  Spreadsheet& readSync();

  const std::filesystem::path& file() const { return file_; }
  std::vector<std::string> getSheets() const;
  // The sheet of that name, or a new empty sheet of that name (not added).
  Sheet getSheet(const std::string& name) const;
  // The first sheet, or the empty sheet "nothing" when there are none.
  Sheet getFirstSheet() const;
  bool isEmpty() const { return sheets_.empty(); }

 private:
  std::vector<std::pair<std::string, Sheet>> parseDelimitedText() const;
  std::vector<std::pair<std::string, Sheet>> parseWithSpreadsheetDecoder() const;

  std::filesystem::path file_;
  std::string extension_;
  std::vector<std::pair<std::string, Sheet>> sheets_;
};
