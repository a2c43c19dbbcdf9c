#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "pkg_core/int_extension.h"
#include "pkg_core/kiv_errors.h"
#include "pkg_core/list_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace {

// No print run reaches a billion copies: a larger amount in a cell is a slip
// (or a made-up file) and is reported instead of counted. Bounded amounts
// keep every sum of a row far inside 64 bits.
constexpr std::int64_t kMostCopies = 1'000'000'000;

// A report lists at most this many entries of a group, then how many more.
constexpr std::size_t kListedEntries = 8;

std::string joined(const std::vector<std::string>& items, const std::string& open,
                   const std::string& close) {
  std::string text = open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  return text + close;
}

std::string joinedShort(const std::vector<std::string>& items) {
  if (items.size() <= kListedEntries) return joined(items, "[", "]");
  const std::vector<std::string> head(items.begin(), items.begin() + kListedEntries);
  return joined(
      head, "[",
      ", ... " + intToText(static_cast<std::int64_t>(items.size() - kListedEntries)) + " more]");
}

// The amount of a cell, or nothing when it lies beyond what a print run can be.
std::optional<std::int64_t> amountOf(const std::string& cell) {
  std::int64_t value = 0;
  try {
    value = StringExtension::toInt(cell);
  } catch (const UnsupportedOperationError&) {
    return std::nullopt;  // an infinite number
  }
  if (value > kMostCopies || value < -kMostCopies) return std::nullopt;
  return value;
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

// The columns from the first column on, grouped by their header text once
// for the whole sheet, so the rows are checked in linear time.
struct HeaderGroups {
  std::vector<int> groupOf;               // by column - first column
  std::vector<std::vector<int>> members;  // the columns of each group, in order

  HeaderGroups(const Sheet& sheet, int headerRow, int firstColumn) {
    if (headerRow >= sheet.getRowCount()) return;
    std::unordered_map<std::string, int> byHeader;
    for (int column = firstColumn; column < sheet.getColumnCount(); ++column) {
      const auto [at, added] =
          byHeader.try_emplace(sheet.getCell(headerRow, column), static_cast<int>(members.size()));
      if (added) members.emplace_back();
      members[at->second].push_back(column);
      groupOf.push_back(at->second);
    }
  }
};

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
  const HeaderGroups groups(sheet, headerRow, firstColumn);
  int errors = 0;
  int warnings = 0;

  // The row checks read the id and link cells of every row, which fall back
  // to columns 0 and 1: a narrower list is itself the finding.
  const bool tooNarrow = std::max(idColumn, linkColumn) >= width;
  if (tooNarrow) {
    add(name + ": Error: the list has fewer than two columns, so its rows cannot be checked");
    ++errors;
  } else if (headerRow >= sheet.getRowCount()) {
    add(name + ": Error: the list ends before its header row, so it names no print files");
    ++errors;
  }
  std::vector<std::optional<std::int64_t>> amounts(static_cast<std::size_t>(width));
  std::vector<bool> applies(static_cast<std::size_t>(width));
  std::vector<bool> groupReported(groups.members.size());
  // Only the print-file columns hold copy counts; a number-like text in
  // another column (a stack name, a top sheet) is no amount to bound.
  std::vector<bool> countColumn(static_cast<std::size_t>(width));
  for (const int column : findFileColumnIndexes(sheet)) countColumn[column] = true;
  for (int row = firstDataRow; !tooNarrow && row < sheet.getRowCount(); ++row) {
    const std::string id = sheet.getCell(row, idColumn);
    const std::string link = sheet.getCell(row, linkColumn);
    for (int column = 0; column < width; ++column) {
      amounts[column] = amountOf(sheet.getCell(row, column));
    }

    // A cell beyond the bound holds something, whatever it was meant to be.
    std::int64_t copies = 0;
    bool beyondBound = false;
    for (int column = topvelColumn + 1; column < width; ++column) {
      if (!amounts[column]) {
        beyondBound = true;
      } else if (__builtin_add_overflow(copies, *amounts[column], &copies)) {
        beyondBound = true;
      }
    }
    if (copies == 0 && !beyondBound) {
      add(name + ": Warning: row " + intToText(row) + " contains only a topvel: " + id + ", " +
          link);
      ++warnings;
    }

    // A column is meant for this shop unless its path cell limits it to others.
    for (int column = firstColumn; column < width; ++column) {
      const std::string path = sheet.getCell(pathRow, column);
      applies[column] = path.find('#') == std::string::npos || path.find(link) != std::string::npos;
    }
    std::fill(groupReported.begin(), groupReported.end(), false);
    for (int column = firstColumn; column < width; ++column) {
      const std::string path = sheet.getCell(pathRow, column);
      const std::string header = sheet.getCell(headerRow, column);
      if (!amounts[column]) {
        if (!countColumn[column]) continue;
        add(name + ": Error: cell has value " + sheet.getCell(row, column) +
            ", more than a print run can have (" + intToText(kMostCopies) + " copies): " + id +
            ", " + link + ", " + path + ", " + header + ", [" + IntExtension::toColumnName(column) +
            "]");
        ++errors;
        continue;
      }
      const std::int64_t value = *amounts[column];
      if (!applies[column]) {
        if (value >= 1) {
          add(name + ": Error: cell has value " + intToText(value) + ", but should be zero: " + id +
              ", " + link + ", " + path + ", " + header + ", [" +
              IntExtension::toColumnName(column) + "]");
          ++errors;
        }
        continue;
      }
      // One line for all the columns of a file that this shop receives.
      const int group = groups.groupOf[column - firstColumn];
      if (groupReported[group]) continue;
      groupReported[group] = true;
      std::vector<std::string> listed;
      std::vector<std::string> letters;
      int filled = 0;
      for (const int member : groups.members[group]) {
        if (!applies[member] || !amounts[member]) continue;
        listed.push_back(intToText(*amounts[member]));
        letters.push_back(IntExtension::toColumnName(member));
        if (*amounts[member] > 0) ++filled;
      }
      if (listed.size() >= 2 && filled >= 2) {
        add(name + ": Error: more than one amount from different columns: " + id + ", " + path +
            ", " + header + ", " + joinedShort(listed) + ", " + joinedShort(letters));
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
