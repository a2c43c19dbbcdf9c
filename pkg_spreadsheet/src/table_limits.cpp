/*
 * Enforces the row, column and total-cell limits by throwing SpreadsheetDecodeException, and
 * brings decoded tables to a rectangular shape within them.
 */
#include "table_limits.h"

#include "pkg_core/number_text.h"

void CellBudget::check(std::int64_t cells) const {
  if (cells > remaining_) {
    throw SpreadsheetDecodeException("the workbook holds more than " +
                                     intToText(SpreadsheetDecoder::kMaxCells) +
                                     " cells, the most this reader takes");
  }
}

void CellBudget::take(std::int64_t cells) {
  // Checking first leaves the budget untouched when the request fails.
  check(cells);
  remaining_ -= cells;
}

void checkRowNumber(std::int64_t row) {
  if (row < 1 || row > SpreadsheetDecoder::kMaxRows) {
    throw SpreadsheetDecodeException("row " + intToText(row) + " lies outside rows 1 to " +
                                     intToText(SpreadsheetDecoder::kMaxRows));
  }
}

void checkColumnNumber(std::int64_t column) {
  if (column < 1 || column > SpreadsheetDecoder::kMaxColumns) {
    throw SpreadsheetDecodeException("column " + intToText(column) + " lies outside columns 1 to " +
                                     intToText(SpreadsheetDecoder::kMaxColumns));
  }
}

void normaliseTable(SpreadsheetTable& table, CellBudget& budget) {
  // Charged before any resizing, so an oversized area fails before memory is allocated for it.
  // Widening one factor first makes the multiplication 64-bit.
  budget.take(static_cast<std::int64_t>(table.maxRows) * table.maxCols);
  const auto rowCount = static_cast<std::size_t>(table.maxRows);
  if (table.rows.size() > rowCount) table.rows.resize(rowCount);
  if (table.cellStyles.size() > rowCount) table.cellStyles.resize(rowCount);
  const auto width = static_cast<std::size_t>(table.maxCols);
  for (auto& row : table.rows) row.resize(width);
  // Added style positions are -1, which cellStyle answers with null; 0 would name a real style.
  for (auto& styles : table.cellStyles) styles.resize(width, -1);
}
