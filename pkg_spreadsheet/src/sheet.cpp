/*
 * Holds a sheet as rows of text with a matching grid of styles, and looks rows up by key. The
 * editing methods check their position, change the data and then call normalise, which evens out
 * the widths, cuts empty edges and, where asked, rebuilds the index through the current callbacks.
 * Positions obtained before an edit may therefore no longer hold after it.
 */
#include "pkg_spreadsheet/sheet.h"

#include <algorithm>
#include <stdexcept>

#include "cell_text.h"
#include "pkg_core/number_text.h"

namespace {

IndexMap defaultRowIndexer(const Sheet& sheet) {
  IndexMap keys;
  if (sheet.isEmpty() || sheet.data()[0].empty()) return keys;
  const auto& data = sheet.data();
  for (std::size_t row = 0; row < data.size(); ++row) {
    // IndexMap::set replaces the value of a known key, so of several rows with the same first cell
    // the last one is found.
    keys.set(data[row].empty() ? std::string() : data[row][0], static_cast<int>(row));
  }
  return keys;
}

IndexMap defaultColumnIndexer(const Sheet& sheet) {
  IndexMap keys;
  if (sheet.isEmpty() || sheet.data()[0].empty()) return keys;
  const auto& header = sheet.data()[0];
  for (std::size_t column = 0; column < header.size(); ++column) {
    keys.set(header[column], static_cast<int>(column));
  }
  return keys;
}

std::out_of_range listRangeError(int index, std::size_t length) {
  return std::out_of_range("RangeError (index): Index out of range: index should be less than " +
                           intToText(static_cast<std::int64_t>(length)) + ": " + intToText(index));
}

bool isEmptyRow(const Sheet::Row& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); });
}

}  // namespace

Sheet::Sheet(std::string name, std::vector<Row> data,
             std::optional<std::filesystem::path> parentFile, std::vector<StyleRow> style)
    : name_(std::move(name)),
      parentFile_(std::move(parentFile)),
      data_(std::move(data)),
      style_(std::move(style)),
      rowIndexer_(defaultRowIndexer),
      columnIndexer_(defaultColumnIndexer) {
  // The one place where all cells are converted; later edits convert just the texts they bring in
  // and pass false.
  normalise(true);
}

const Sheet& Sheet::zero() {
  // One instance per thread, so the reference stays good only as long as the thread that asked for
  // it.
  thread_local const Sheet nothing("nothing");
  return nothing;
}

Sheet Sheet::fromCells(const std::vector<Row>& rows) {
  return Sheet("optimized", rows);
}

// An unknown key gives -1, which checkAddress refuses but getRow answers with a blank row.
int Sheet::resolveRow(const std::string& rowKey) const {
  return index_.rowKeys.find(rowKey).value_or(-1);
}

// rowText is the row as the caller named it, so the message can show a key next to the number it
// resolved to. The row is tested first because the column test reads data_[row].
void Sheet::checkAddress(const std::string& rowText, int row, int column) const {
  if (row < 0 || row >= getRowCount()) {
    throw std::out_of_range("Invalid row: " + rowText + " (resolved to " + intToText(row) + ")");
  }
  if (column < 0 || column >= static_cast<int>(data_[row].size())) {
    throw std::out_of_range("Invalid column: " + intToText(column) + " (resolved to " +
                            intToText(column) + ")");
  }
}

std::string Sheet::getCell(int row, int column) const {
  checkAddress(intToText(row), row, column);
  return data_[row][column];
}

std::string Sheet::getCell(const std::string& rowKey, int column) const {
  const int row = resolveRow(rowKey);
  checkAddress(rowKey, row, column);
  return data_[row][column];
}

void Sheet::storeCell(int row, int column, const std::string& text) {
  std::string cell = text;
  convertCellText(cell);
  data_[row][column] = std::move(cell);
  // The default indexers take their keys from row 0 and column 0, so the index is rebuilt for an
  // edit there and left alone otherwise.
  normalise(false, row == 0 || column == 0);
}

// The cell must already exist, as the sheet does not grow here. It may shrink: clearing the last
// text of the rightmost column makes normalise drop that column.
void Sheet::setCell(int row, int column, const std::string& text) {
  checkAddress(intToText(row), row, column);
  storeCell(row, column, text);
}

void Sheet::setCell(const std::string& rowKey, int column, const std::string& text) {
  const int row = resolveRow(rowKey);
  checkAddress(rowKey, row, column);
  storeCell(row, column, text);
}

Sheet::Row Sheet::getRow(int row) const {
  // Gives as many empty cells as the sheet has columns, so callers can read an unknown key's row
  // like any other.
  if (row < 0) return Row(getColumnCount());
  if (row >= getRowCount()) throw listRangeError(row, data_.size());
  return data_[row];
}

Sheet::Row Sheet::getRow(const std::string& rowKey) const {
  return getRow(resolveRow(rowKey));
}

Sheet::Row Sheet::getColumn(int column) const {
  Row cells;
  // A negative column gives an empty list, not one blank cell per row.
  if (column < 0) return cells;
  cells.reserve(data_.size());
  for (const Row& row : data_) {
    if (column >= static_cast<int>(row.size())) throw listRangeError(column, row.size());
    cells.push_back(row[column]);
  }
  return cells;
}

void Sheet::doInsertColumnAt(int column) {
  // Tests all rows before changing one, so a refused column leaves the sheet as it was. The
  // position just behind the last cell is allowed, hence the + 1 in the error's length.
  for (std::size_t row = 0; row < data_.size(); ++row) {
    if (column < 0 || column > static_cast<int>(data_[row].size())) {
      throw listRangeError(column, data_[row].size() + 1);
    }
  }
  for (std::size_t row = 0; row < data_.size(); ++row) {
    data_[row].insert(data_[row].begin() + column, std::string());
    StyleRow& styles = style_[row];
    styles.insert(styles.begin() + std::min<std::size_t>(column, styles.size()), Style());
  }
  // Custom index callbacks end here: whoever needs them after inserting a column has to set them
  // again.
  rowIndexer_ = defaultRowIndexer;
  columnIndexer_ = defaultColumnIndexer;
  normalise(false);
}

// A row equal to the row count appends. The new row may be shorter or longer than the others,
// since normalise pads all rows to the longest.
void Sheet::doInsertRowAt(int row, const Row& cells) {
  if (row < 0 || row > getRowCount()) {
    throw std::out_of_range("Invalid row index: " + intToText(row) + " (resolved to " +
                            intToText(row) + ")");
  }
  Row converted = cells;
  for (std::string& cell : converted) convertCellText(cell);
  data_.insert(data_.begin() + row, std::move(converted));
  style_.insert(style_.begin() + row, StyleRow(cells.size()));
  normalise(false);
}

Sheet::Row Sheet::doRemoveRowAt(int row) {
  if (row < 0 || row >= getRowCount()) {
    throw std::out_of_range("Invalid row index: " + intToText(row) + " (resolved to " +
                            intToText(row) + ")");
  }
  Row removed = std::move(data_[row]);
  data_.erase(data_.begin() + row);
  style_.erase(style_.begin() + row);
  normalise(false);
  return removed;
}

void Sheet::doRemoveRowsWhere(const std::function<bool(const Row&)>& test) {
  // Goes from the bottom up, so that erasing a row does not move those still to be tested. The
  // clean-up runs once, after the last removal.
  for (int row = getRowCount() - 1; row >= 0; --row) {
    if (test(data_[row])) {
      data_.erase(data_.begin() + row);
      style_.erase(style_.begin() + row);
    }
  }
  normalise(false);
}

// An empty callback selects the default one.
void Sheet::setIndexCallbacks(Indexer rowIndexer, Indexer columnIndexer) {
  rowIndexer_ = rowIndexer ? std::move(rowIndexer) : Indexer(defaultRowIndexer);
  columnIndexer_ = columnIndexer ? std::move(columnIndexer) : Indexer(defaultColumnIndexer);
  // The callbacks run with the index already cleared, so a lookup by row key inside them finds
  // nothing; they have to work by position.
  index_.clear();
  const IndexMap rowKeys = rowIndexer_(*this);
  const IndexMap columnKeys = columnIndexer_(*this);
  for (const auto& [key, row] : rowKeys.entries()) index_.rowKeys.set(key, row);
  for (const auto& [key, column] : columnKeys.entries()) index_.columnKeys.set(key, column);
}

std::string Sheet::toString() const {
  std::string text;
  for (const Row& row : data_) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column > 0) text += '\t';
      text += row[column];
    }
    text += '\n';
  }
  return text;
}

// The order of the steps matters. Cutting columns relies on the equal widths made first,
// conversion can turn a cell of blanks into an empty one and so comes before the cutting, and the
// index is built last so that it holds the final positions.
void Sheet::normalise(bool convertSpecialCharacters, bool updateIndex) {
  // 1. Equal widths: pad every row and style row to the longest row.
  std::size_t width = 0;
  for (const Row& row : data_) width = std::max(width, row.size());
  if (style_.size() < data_.size()) style_.resize(data_.size());
  for (std::size_t row = 0; row < data_.size(); ++row) {
    if (data_[row].size() < width) data_[row].resize(width);
    if (style_[row].size() < width) style_[row].resize(width);
  }

  // 2. Special characters and surrounding white space.
  if (convertSpecialCharacters) {
    for (Row& row : data_) {
      for (std::string& cell : row) convertCellText(cell);
    }
  }

  // 3. Trailing empty columns, unless every cell is empty.
  if (!data_.empty() && !data_[0].empty()) {
    // Stays 0 when no column holds text, which keeps a blank sheet at its size. For the single row
    // "a", "", "" the loop stops at i = 3 and sets 2, leaving one column.
    std::size_t emptyColumns = 0;
    for (std::size_t i = 1; i <= width; ++i) {
      const bool columnEmpty = std::all_of(data_.begin(), data_.end(), [&](const Row& row) {
        return row.size() >= i && row[row.size() - i].empty();
      });
      if (!columnEmpty) {
        emptyColumns = i - 1;
        break;
      }
    }
    if (emptyColumns > 0) {
      for (Row& row : data_) row.resize(row.size() - emptyColumns);
      for (StyleRow& styles : style_) {
        styles.resize(styles.size() >= emptyColumns ? styles.size() - emptyColumns : 0);
      }
    }
  }

  // 4. Trailing empty rows, unless every row is empty.
  std::size_t emptyRows = 0;
  while (emptyRows < data_.size() && isEmptyRow(data_[data_.size() - 1 - emptyRows])) ++emptyRows;
  // When all rows are empty the count equals the row count and nothing is cut.
  if (emptyRows < data_.size() && emptyRows > 0) {
    data_.resize(data_.size() - emptyRows);
    style_.resize(data_.size());
  }

  // 5. Index through the current callbacks.
  if (updateIndex) setIndexCallbacks(rowIndexer_, columnIndexer_);
}
