/*
 * Works through a table in fixed stages that share the index members: sheet positions, header
 * columns, the check for repeated header texts, and then the rows. Each stage relies on what the
 * one before it stored, and a stage that refuses the table throws, so the row parser sees no row
 * of a refused table. The row parser is handed the parser itself and can read cells by key,
 * wherever their columns stand.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pkg_core/list_extension.h"
#include "pkg_data_parser/data_parser_exceptions.h"
#include "pkg_data_parser/mapped_enum.h"
#include "pkg_spreadsheet/spreadsheet.h"

// Parses one table of a read spreadsheet into records. The wanted sheet is
// found by name, the header row by the wanted header texts among the first
// rows; tables with missing sheets, missing headers or repeated header texts
// are refused; every row below the header row goes to the row parser.
template <typename SheetKey, typename HeaderKey, typename Record>
class DataParser {
 public:
  using RowParser = std::function<Record(const Sheet::Row&, int, DataParser&)>;

  // The header row is searched among this many rows from the top.
  static constexpr int kHeaderSearchRows = 10;

  // The spreadsheet is held by reference and must outlive the parser. The maps are taken by value
  // and belong to the parser.
  DataParser(RowParser rowParser, MappedEnum<HeaderKey> headerMap, SheetKey sheetKey,
             MappedEnum<SheetKey> sheetMap, const Spreadsheet& spreadsheet)
      : rowParser_(std::move(rowParser)),
        headerMap_(std::move(headerMap)),
        sheetKey_(sheetKey),
        sheetMap_(std::move(sheetMap)),
        spreadsheet_(spreadsheet) {}

  std::vector<Record> parse() {
    parseSheetIndexes();
    // The sheet key must occur in the sheet map. If it does not, the lookup throws
    // std::out_of_range even when every mapped sheet is present.
    const Sheet sheet =
        spreadsheet_.getSheet(spreadsheet_.getSheets()[sheetIndexes_.at(sheetKey_)]);
    parseHeaderIndexes(sheet);
    throwDuplicateHeaders(sheet);
    return parseDataRows(sheet);
  }

  // The row's cell in the column found for the key.
  const std::string& getField(const Sheet::Row& row, HeaderKey key) const {
    const auto column = headerIndexes_.find(key);
    if (column == headerIndexes_.end()) {
      throw std::out_of_range("No column for the header key " + enumText(key));
    }
    // A row that ends before the key's column throws std::out_of_range here, while getUnmatched
    // fills such a gap with an empty text.
    return row.at(static_cast<std::size_t>(column->second));
  }

  // Header text → cell for every column that no header key claims; of two
  // such columns with the same header text the right one remains.
  std::vector<std::pair<std::string, std::string>> getUnmatched(const Sheet::Row& row) const {
    std::vector<bool> claimed(headerRow_.size(), false);
    for (const auto& [key, column] : headerIndexes_) claimed[column] = true;
    std::vector<std::pair<std::string, std::string>> unmatched;
    for (std::size_t column = 0; column < headerRow_.size(); ++column) {
      if (claimed[column]) continue;
      const std::string& cell = column < row.size() ? row[column] : empty();
      auto existing = std::find_if(unmatched.begin(), unmatched.end(), [&](const auto& entry) {
        return entry.first == headerRow_[column];
      });
      if (existing != unmatched.end()) {
        // The entry keeps the place of the left column and takes the cell of the right one. With
        // two unnamed columns holding "first" and "second", one entry remains, "" with "second".
        existing->second = cell;
      } else {
        unmatched.emplace_back(headerRow_[column], cell);
      }
    }
    return unmatched;
  }

  const std::map<HeaderKey, int>& headerIndexes() const { return headerIndexes_; }
  const std::map<SheetKey, int>& sheetIndexes() const { return sheetIndexes_; }
  int headerRowIndex() const { return headerRowIndex_; }

 private:
  // A static object, so that getUnmatched can bind a reference to it for a missing cell without
  // copying the cells that exist.
  static const std::string& empty() {
    static const std::string nothing;
    return nothing;
  }

  // Several texts may stand for one key, so the keys are counted once each, in order of first
  // appearance. Comparing with the plain size of the map would ask for more columns than there are
  // keys.
  template <typename Key>
  static std::vector<Key> distinctValues(const MappedEnum<Key>& map) {
    std::vector<Key> keys;
    for (const auto& entry : map) {
      if (std::find(keys.begin(), keys.end(), entry.second) == keys.end())
        keys.push_back(entry.second);
    }
    return keys;
  }

  template <typename Key>
  static std::string missingText(const MappedEnum<Key>& map, const std::map<Key, int>& found) {
    std::vector<std::string> missing;
    for (const Key key : distinctValues(map)) {
      if (!found.count(key)) missing.push_back(enumText(key));
    }
    return DataParserException::setText(missing);
  }

  void parseSheetIndexes() {
    sheetIndexes_.clear();
    const std::vector<std::string> names = spreadsheet_.getSheets();
    for (std::size_t position = 0; position < names.size(); ++position) {
      for (const auto& [name, key] : sheetMap_) {
        // If two sheets match the same key, the later position overwrites the earlier one.
        if (name == names[position]) sheetIndexes_[key] = static_cast<int>(position);
      }
    }
    // The indexes only hold keys from the map, so a smaller count means that at least one key has
    // no sheet.
    if (sheetIndexes_.size() < distinctValues(sheetMap_).size()) {
      throw MissingSheetsException(missingText(sheetMap_, sheetIndexes_));
    }
  }

  void parseHeaderIndexes(const Sheet& sheet) {
    const std::size_t wanted = distinctValues(headerMap_).size();
    const int rows = std::min(kHeaderSearchRows, sheet.getRowCount());
    std::map<HeaderKey, int> best;
    bool haveBest = false;
    for (int row = 0; row < rows; ++row) {
      // Cleared for every row, so that headers spread over two rows never add up to a complete
      // one.
      headerIndexes_.clear();
      const Sheet::Row& cells = sheet.data()[row];
      for (const std::string& cell : cells) {
        const auto entry = std::find_if(headerMap_.begin(), headerMap_.end(),
                                        [&](const auto& header) { return header.first == cell; });
        if (entry == headerMap_.end()) continue;
        // A text that occurs twice leads to its leftmost column. When two different texts of one
        // key stand in the row, the one further right wins.
        const auto firstColumn = std::find(cells.begin(), cells.end(), cell) - cells.begin();
        headerIndexes_[entry->second] = static_cast<int>(firstColumn);
      }
      // The first complete row ends the search, so a second complete row below it is treated as
      // data.
      if (headerIndexes_.size() == wanted) {
        headerRowIndex_ = row;
        headerRow_ = cells;
        return;
      }
      // On a tie the lower row becomes the best. If rows 1 and 3 each hold two of three headers,
      // the message names what row 3 lacks.
      if (!haveBest || headerIndexes_.size() >= best.size()) {
        best = headerIndexes_;
        haveBest = true;
      }
    }
    headerIndexes_ = best;
    throw MissingHeadersException(missingText(headerMap_, headerIndexes_));
  }

  void throwDuplicateHeaders(const Sheet& sheet) const {
    std::vector<std::string> texts;
    // Empty header cells are left out, since a table may have several unnamed columns.
    for (const std::string& cell : sheet.data()[headerRowIndex_]) {
      if (!cell.empty()) texts.push_back(cell);
    }
    const std::vector<std::string> repeated = ListExtension::duplicates(texts);
    if (!repeated.empty()) throw DuplicateHeadersException(DataParserException::setText(repeated));
  }

  std::vector<Record> parseDataRows(const Sheet& sheet) {
    std::vector<Record> records;
    // The row parser gets the zero-based row number in the sheet. With the header in row 2, the
    // first record has number 3.
    for (int row = headerRowIndex_ + 1; row < sheet.getRowCount(); ++row) {
      records.push_back(rowParser_(sheet.data()[row], row, *this));
    }
    return records;
  }

  RowParser rowParser_;
  MappedEnum<HeaderKey> headerMap_;
  SheetKey sheetKey_;
  MappedEnum<SheetKey> sheetMap_;
  const Spreadsheet& spreadsheet_;
  std::map<HeaderKey, int> headerIndexes_;
  std::map<SheetKey, int> sheetIndexes_;
  int headerRowIndex_ = -1;
  // A copy, because the sheet is local to parse while getUnmatched still needs the header texts.
  Sheet::Row headerRow_;
};
