#include <algorithm>

#include "pkg_core/int_extension.h"
#include "pkg_core/list_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace {

std::string joined(const std::vector<std::string>& items, const char* open, const char* close) {
  std::string text = open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  return text + close;
}

// The cells of a column in the data rows; none for an absent column.
std::vector<std::string> dataCells(const Sheet& sheet, int column, int firstDataRow) {
  std::vector<std::string> cells;
  if (column < 0) return cells;
  for (int row = firstDataRow; row < sheet.getRowCount(); ++row) {
    cells.push_back(sheet.getCell(row, column));
  }
  return cells;
}

std::string concatenated(const std::vector<std::string>& cells) {
  std::string text;
  for (const std::string& cell : cells) text += cell;
  return text;
}

}  // namespace

namespace VerdelingExtension {

bool doValidateVerdeling(const Sheet& sheet, const std::function<void(const std::string&)>& add) {
  const std::string& name = sheet.name();
  const int firstDataRow = findFirstDataRowIndex(sheet);
  const int pathRow = firstDataRow - 2;
  const int headerRow = firstDataRow - 1;
  const int firstColumn = findFirstColumnIndex(sheet);
  const int width = sheet.getColumnCount();
  const int vokIdColumn = findVokIdAnnotationColumnIndex(sheet);
  const int vokLinkColumn = findVokLinkAnnotationColumnIndex(sheet);
  const int topvelColumn = findTopvelAnnotationColumnIndex(sheet);
  const int idColumn = vokIdColumn >= 0 ? vokIdColumn : 0;
  const int linkColumn = vokLinkColumn >= 0 ? vokLinkColumn : 1;
  const auto amount = [](const std::string& cell) { return StringExtension::toInt(cell); };
  int errors = 0;
  int warnings = 0;

  // The row checks read the id and link cells of every row, which fall back
  // to columns 0 and 1: a narrower list is itself the finding.
  const bool tooNarrow = std::max(idColumn, linkColumn) >= width;
  if (tooNarrow) {
    add(name + ": Error: the list has fewer than two columns, so its rows cannot be checked");
    ++errors;
  }
  for (int row = firstDataRow; !tooNarrow && row < sheet.getRowCount(); ++row) {
    const std::string id = sheet.getCell(row, idColumn);
    const std::string link = sheet.getCell(row, linkColumn);

    std::int64_t copies = 0;
    for (int column = topvelColumn + 1; column < width; ++column) {
      copies += amount(sheet.getCell(row, column));
    }
    if (copies == 0) {
      add(name + ": Warning: row " + intToText(row) + " contains only a topvel: " + id + ", " +
          link);
      ++warnings;
    }

    for (int column = firstColumn; column < width; ++column) {
      const std::string path = sheet.getCell(pathRow, column);
      const std::string header = sheet.getCell(headerRow, column);
      const std::int64_t value = amount(sheet.getCell(row, column));
      if (path.find('#') != std::string::npos && path.find(link) == std::string::npos) {
        if (value >= 1) {
          add(name + ": Error: cell has value " + intToText(value) + ", but should be zero: " + id +
              ", " + link + ", " + path + ", " + header + ", [" +
              IntExtension::toColumnName(column) + "]");
          ++errors;
        }
        continue;
      }
      std::vector<std::string> amounts = {intToText(value)};
      std::vector<std::string> letters = {IntExtension::toColumnName(column)};
      int filled = value > 0 ? 1 : 0;
      for (int other = column + 1; other < width; ++other) {
        if (sheet.getCell(pathRow, other).find('#') != std::string::npos ||
            sheet.getCell(headerRow, other) != header) {
          continue;
        }
        const std::int64_t otherValue = amount(sheet.getCell(row, other));
        amounts.push_back(intToText(otherValue));
        letters.push_back(IntExtension::toColumnName(other));
        if (otherValue > 0) ++filled;
      }
      if (amounts.size() >= 2 && filled >= 2) {
        add(name + ": Error: more than one amount from different columns: " + id + ", " + path +
            ", " + header + ", " + joined(amounts, "[", "]") + ", " + joined(letters, "[", "]"));
        ++errors;
      }
    }
  }

  const std::vector<std::string> links = dataCells(sheet, vokLinkColumn, firstDataRow);
  const auto repeatedIn = [&](int column) {
    return ListExtension::duplicates(dataCells(sheet, column, firstDataRow));
  };

  if (const auto repeated = repeatedIn(vokIdColumn); !repeated.empty()) {
    add(name + ": Error: duplicate items in @vokId column (" + joined(repeated, "{", "}") + ")");
    ++errors;
  }
  if (const auto repeated = ListExtension::duplicates(links); !repeated.empty()) {
    if (!concatenated(links).empty()) {
      add(name + ": Error: duplicate items in @vokLink column (" + joined(repeated, "{", "}") +
          ")");
    } else {
      add(name + ": Warning: @vokLink column present, but no data in the column");
    }
    ++errors;
  }
  if (const auto repeated = repeatedIn(topvelColumn); !repeated.empty()) {
    add(name + ": Error: duplicate items in @topvel column (" + joined(repeated, "{", "}") + ")");
    ++errors;
  }
  if (const auto repeated = repeatedIn(findFileAnnotationColumnIndex(sheet)); !repeated.empty()) {
    add(name + ": Error: duplicate items in @file column (" + joined(repeated, "{", "}") + ")");
    ++errors;
  }

  if (errors > 0) add(".");
  add("Validate distribution: " + intToText(errors) + " " +
      IntExtension::plural(errors, "error", "errors") + ", " + intToText(warnings) + " " +
      IntExtension::plural(warnings, "warning", "warnings") + ": " + name);
  return errors == 0;
}

}  // namespace VerdelingExtension
