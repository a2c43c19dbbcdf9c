/*
 * Loads a spreadsheet file into named sheets of text cells, keeping the colours of workbook cells.
 * The constructor accepts or rejects the file by its extension alone; readSync then reads the
 * contents and fills sheets_, which the getters search. Delimited text becomes one sheet called
 * Sheet1, while the other formats go through SpreadsheetDecoder and have each typed cell turned
 * into text. Until readSync has succeeded, the getters find no sheets and answer with empty
 * results.
 */
#include "pkg_spreadsheet/spreadsheet.h"

#include <algorithm>

#include "file_bytes.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_spreadsheet/csv.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"
#include "text_lines.h"

namespace {

// Judges by the first row alone: one cell there means the separator probably did not occur, even
// if later rows are wider.
bool needsFallback(const std::vector<std::vector<std::string>>& rows) {
  return rows.empty() || rows.front().size() == 1;
}

// Has one overload for each alternative of the cell value; an empty cell becomes an empty string.
std::string cellText(const CellValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(std::int64_t number) const { return intToText(number); }
    std::string operator()(double number) const { return doubleToText(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
  };
  return std::visit(Visitor(), value);
}

}  // namespace

const std::vector<std::string>& Spreadsheet::getSupportedFileExtensions() {
  static const std::vector<std::string> extensions = {"xlsx", "xlsm", "ods", "csv", "tsv"};
  return extensions;
}

// The parameter has been moved from, so the extension is taken from file_, which must therefore be
// declared before extension_ in the class.
Spreadsheet::Spreadsheet(std::filesystem::path file)
    : file_(std::move(file)),
      extension_(StringExtension::toLowerCase(FileExtension::getExtension(File(file_.string())))) {
  const auto& supported = getSupportedFileExtensions();
  if (std::find(supported.begin(), supported.end(), extension_) == supported.end()) {
    throw UnhandledFormatException("Unhandled format '." + extension_ + "'.");
  }
}

Spreadsheet& Spreadsheet::readSync() {
  // Cleared before parsing, so a failed read leaves no sheets rather than those of an earlier
  // read.
  sheets_.clear();
  if (extension_ == "csv" || extension_ == "tsv") {
    sheets_ = parseDelimitedText();
  } else {
    sheets_ = parseWithSpreadsheetDecoder();
  }
  return *this;
}

std::vector<std::pair<std::string, Sheet>> Spreadsheet::parseDelimitedText() const {
  const std::vector<std::string> lines = readTextLines(file_);
  std::vector<std::vector<std::string>> rows;
  if (extension_ == "tsv") {
    rows = CSV::tab.parseLines(lines);
  } else {
    rows = CSV::comma.parseLines(lines);
    // A first line "a;b" gives one cell with commas, so the semicolon is tried and gives two. If
    // that also leaves one column, the tab result is kept whatever its width.
    if (needsFallback(rows)) rows = CSV::semicolon.parseLines(lines);
    if (needsFallback(rows)) rows = CSV::tab.parseLines(lines);
  }
  std::vector<std::pair<std::string, Sheet>> sheets;
  sheets.emplace_back("Sheet1", Sheet("Sheet1", std::move(rows), file_));
  return sheets;
}

std::vector<std::pair<std::string, Sheet>> Spreadsheet::parseWithSpreadsheetDecoder() const {
  const std::string bytes = readFileBytes(file_);
  SpreadsheetDecoder decoder;
  // Only decoding is wrapped, to add the file path to the message; errors from reading the bytes
  // pass through unchanged.
  try {
    decoder = SpreadsheetDecoder::decodeBytes(bytes);
  } catch (const SpreadsheetDecodeException& error) {
    throw SpreadsheetReadException("Cannot read the spreadsheet '" + file_.string() +
                                   "': " + error.what());
  }
  std::vector<std::pair<std::string, Sheet>> sheets;
  for (const auto& [name, table] : decoder.tables()) {
    std::vector<Sheet::Row> data(static_cast<std::size_t>(table.maxRows));
    std::vector<Sheet::StyleRow> styles(static_cast<std::size_t>(table.maxRows));
    for (std::size_t row = 0; row < data.size(); ++row) {
      data[row].reserve(table.maxCols);
      styles[row].reserve(table.maxCols);
      for (std::size_t column = 0; column < static_cast<std::size_t>(table.maxCols); ++column) {
        // Indexing without a check relies on the decoder having brought the table to exactly
        // maxRows rows of maxCols cells.
        data[row].push_back(cellText(table.rows[row][column]));
        Style style;
        // A null pointer means the cell has no recorded format, and the default Style stays.
        if (const CellStyle* cellStyle = table.cellStyle(row, column)) {
          style.fontColor = cellStyle->foreground;
          style.backgroundColor = cellStyle->background;
        }
        styles[row].push_back(std::move(style));
      }
    }
    Sheet sheet(name, std::move(data), file_, std::move(styles));
    auto existing = std::find_if(sheets.begin(), sheets.end(),
                                 [&](const auto& entry) { return entry.first == name; });
    // A repeated name replaces the earlier sheet but keeps its position, so names stay unique and
    // getFirstSheet is unaffected by the order of repeats.
    if (existing != sheets.end()) {
      existing->second = std::move(sheet);
    } else {
      sheets.emplace_back(name, std::move(sheet));
    }
  }
  return sheets;
}

std::vector<std::string> Spreadsheet::getSheets() const {
  std::vector<std::string> names;
  for (const auto& entry : sheets_) names.push_back(entry.first);
  return names;
}

// The name must match exactly. An unknown name yields a sheet carrying just that name, not an
// error.
Sheet Spreadsheet::getSheet(const std::string& name) const {
  for (const auto& [existing, sheet] : sheets_) {
    if (existing == name) return sheet;
  }
  return Sheet(name);
}

Sheet Spreadsheet::getFirstSheet() const {
  return sheets_.empty() ? Sheet::zero() : sheets_.front().second;
}
