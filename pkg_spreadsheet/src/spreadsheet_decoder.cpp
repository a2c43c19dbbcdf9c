/*
 * Recognises the workbook format inside a ZIP archive and hands the archive to the matching
 * decoder. One cell budget is created per workbook and shared by all its tables.
 */
#include "pkg_spreadsheet/spreadsheet_decoder.h"

#include "workbook_decoders.h"

std::string CellStyle::toString() const {
  return "CellStyle(foreground: " + foreground + ", background: " + background + ")";
}

// Positions of -1, positions past the style list and cells outside the recorded rows all give
// null. The pointer refers into styles and is valid only while that vector stays unchanged.
const CellStyle* SpreadsheetTable::cellStyle(std::size_t row, std::size_t column) const {
  if (row >= cellStyles.size() || column >= cellStyles[row].size()) return nullptr;
  const std::int32_t position = cellStyles[row][column];
  if (position < 0 || static_cast<std::size_t>(position) >= styles.size()) return nullptr;
  return &styles[position];
}

// The reference points into the vector, so entering another table may invalidate it.
SpreadsheetTable& enterTable(DecodedTables& tables, const std::string& name) {
  for (auto& [existing, table] : tables) {
    if (existing == name) {
      table = SpreadsheetTable();
      return table;
    }
  }
  return tables.emplace_back(name, SpreadsheetTable()).second;
}

SpreadsheetDecoder SpreadsheetDecoder::decodeBytes(std::string_view bytes) {
  const ZipArchive archive(bytes, kMaxMemberBytes);
  CellBudget budget(kMaxCells);
  SpreadsheetDecoder decoder;
  // A mimetype member decides alone: with any other content the archive is rejected, even if it
  // also holds xl/workbook.xml.
  if (archive.has("mimetype")) {
    if (archive.read("mimetype") != "application/vnd.oasis.opendocument.spreadsheet") {
      throw UnsupportedSpreadsheetException();
    }
    decoder.tables_ = decodeOds(archive, budget);
  } else if (archive.has("xl/workbook.xml")) {
    decoder.tables_ = decodeXlsx(archive, budget);
  } else {
    throw UnsupportedSpreadsheetException();
  }
  return decoder;
}
