#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pkg_spreadsheet/spreadsheet_decoder.h"
#include "table_limits.h"
#include "zip_archive.h"

using DecodedTables = std::vector<std::pair<std::string, SpreadsheetTable>>;

// Office Open XML workbooks (xlsx, xlsm).
DecodedTables decodeXlsx(const ZipArchive& archive, CellBudget& budget);
// OpenDocument spreadsheets (ods).
DecodedTables decodeOds(const ZipArchive& archive, CellBudget& budget);

// Enters a table under its name (a repeated name keeps its place) and answers it.
SpreadsheetTable& enterTable(DecodedTables& tables, const std::string& name);
