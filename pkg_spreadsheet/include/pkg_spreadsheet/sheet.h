#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pkg_spreadsheet/index_map.h"
#include "pkg_spreadsheet/style.h"

// One table of text cells. The constructor and every changing operation keep
// the table normalised: all rows equally wide, no trailing empty column or row
// (unless every cell is empty), a style for every cell and an index of row and
// column keys built through the indexer callbacks.
class Sheet {
 public:
  using Row = std::vector<std::string>;
  using StyleRow = std::vector<Style>;
  using Indexer = std::function<IndexMap(const Sheet&)>;

  Sheet(std::string name, std::vector<Row> data = {},
        std::optional<std::filesystem::path> parentFile = std::nullopt,
        std::vector<StyleRow> style = {});

  // The shared empty sheet "nothing" of this thread.
  static const Sheet& zero();
  // A sheet "optimized" holding a copy of the given cells, each with the default style.
  static Sheet fromCells(const std::vector<Row>& rows);

  const std::string& name() const { return name_; }
  // The file of the spreadsheet the sheet was read from; none for sheets built in memory.
  const std::optional<std::filesystem::path>& parentFile() const { return parentFile_; }
  const std::vector<Row>& data() const { return data_; }
  const std::vector<StyleRow>& style() const { return style_; }
  const Index& index() const { return index_; }

  std::string getCell(int row, int column) const;
  std::string getCell(const std::string& rowKey, int column) const;
  void setCell(int row, int column, const std::string& text);
  void setCell(const std::string& rowKey, int column, const std::string& text);

  Row getRow(int row) const;
  Row getRow(const std::string& rowKey) const;
  Row getColumn(int column) const;

  int getRowCount() const { return static_cast<int>(data_.size()); }
  int getColumnCount() const { return data_.empty() ? 0 : static_cast<int>(data_[0].size()); }
  bool isEmpty() const { return data_.empty(); }

  void doInsertColumnAt(int column);
  void doInsertRowAt(int row, const Row& cells);
  Row doRemoveRowAt(int row);
  void doRemoveRowsWhere(const std::function<bool(const Row&)>& test);

  // An omitted (empty) callback means the default one. Rebuilds the index at once.
  void setIndexCallbacks(Indexer rowIndexer = {}, Indexer columnIndexer = {});

  std::string toString() const;

 private:
  int resolveRow(const std::string& rowKey) const;
  void checkAddress(const std::string& rowText, int row, int column) const;
  void storeCell(int row, int column, const std::string& text);
  void normalise(bool convertSpecialCharacters, bool updateIndex = true);

  std::string name_;
  std::optional<std::filesystem::path> parentFile_;
  std::vector<Row> data_;
  std::vector<StyleRow> style_;
  Index index_;
  Indexer rowIndexer_;
  Indexer columnIndexer_;
};
