#pragma once

#include <cstdint>

#include "pkg_spreadsheet/spreadsheet_decoder.h"

// Keeps a workbook within the formats' own limits and within the reader's
// total-cell budget, so that no reference or repeat count can make it allocate
// more than that.
class CellBudget {
 public:
  explicit CellBudget(std::int64_t cells) : remaining_(cells) {}
  // Fails unless `cells` more cells fit; counts them as used.
  void take(std::int64_t cells);
  // Fails unless `cells` fit, without using them.
  void check(std::int64_t cells) const;

 private:
  std::int64_t remaining_;
};

// Fails when a 1-based row or column number lies beyond the format's limits.
void checkRowNumber(std::int64_t row);
void checkColumnNumber(std::int64_t column);

// Cuts the table to `maxRows` rows and `maxCols` columns, extending shorter rows
// with none; the whole area is taken from the budget first.
void normaliseTable(SpreadsheetTable& table, CellBudget& budget);
