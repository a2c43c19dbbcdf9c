#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A decoded cell value: none, a text, a whole number, a floating-point number or a truth value.
using CellValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

// The colours of a workbook cell format.
struct CellStyle {
  std::string foreground = "FF000000";
  std::string background = "FFFFFFFF";

  bool operator==(const CellStyle&) const = default;
  std::string toString() const;
};

// One decoded table, cut to the area that holds values. Cell styles are kept as
// positions into `styles` (-1: the cell has no style) so that large tables stay small.
struct SpreadsheetTable {
  std::vector<std::vector<CellValue>> rows;
  std::vector<std::vector<std::int32_t>> cellStyles;
  std::vector<CellStyle> styles;
  int maxRows = 0;
  int maxCols = 0;

  // The style of a cell, or none.
  const CellStyle* cellStyle(std::size_t row, std::size_t column) const;
};

// The archive holds no workbook this reader knows.
class UnsupportedSpreadsheetException : public std::runtime_error {
 public:
  UnsupportedSpreadsheetException() : std::runtime_error("Spreadsheet format unsupported") {}
};

// A damaged or oversized workbook: not a zip archive, broken XML, a missing part
// or attribute, a value that is no number, a size beyond the reader's limits.
class SpreadsheetDecodeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes xlsx, xlsm and ods workbooks held in memory. Nothing is written to disk.
class SpreadsheetDecoder {
 public:
  // The formats' own limits, and the most cells one workbook may expand to.
  static constexpr int kMaxRows = 1048576;
  static constexpr int kMaxColumns = 16384;
  static constexpr std::int64_t kMaxCells = 5'000'000;
  // The most bytes one archive member may inflate to.
  static constexpr std::int64_t kMaxMemberBytes = 256 * 1024 * 1024;

  static SpreadsheetDecoder decodeBytes(std::string_view bytes);

  // The tables by name, in workbook order.
  const std::vector<std::pair<std::string, SpreadsheetTable>>& tables() const { return tables_; }

 private:
  std::vector<std::pair<std::string, SpreadsheetTable>> tables_;
};
