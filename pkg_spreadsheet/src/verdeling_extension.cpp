/*
 * Finds the parts of a distribution list by the annotations in its cells. The number of rows
 * holding "@meta+" fixes the layout: the path row follows them, then the header row, then the
 * data. The first column starting with "@path" in the path row divides the sheet: id, link,
 * description and optimized headers are sought to its left, file and topvel headers from it
 * onwards. The remaining functions take the output folder, format, sides and production out of the
 * "+" parts of the @path and @file annotations. Nothing is cached, so each call scans the sheet
 * again.
 */
#include "pkg_spreadsheet/verdeling_extension.h"

#include <algorithm>

#include "pkg_core/file_extension.h"
#include "pkg_core/string_extension.h"

namespace {

// The cells of a row, or none when the sheet has no such row.
const Sheet::Row& rowOrEmpty(const Sheet& sheet, int row) {
  // Static, so that the returned reference stays valid after the call.
  static const Sheet::Row none;
  return row >= 0 && row < sheet.getRowCount() ? sheet.data()[row] : none;
}

int pathRow(const Sheet& sheet) {
  return VerdelingExtension::getMetaCount(sheet);
}
int headerRow(const Sheet& sheet) {
  return VerdelingExtension::getMetaCount(sheet) + 1;
}

// Searches the half-open range from `from` to `to`, clamped to the cells present, and answers -1
// when no cell passes.
template <typename Test>
int findFrom(const Sheet::Row& cells, int from, int to, Test test) {
  for (int column = std::max(from, 0); column < std::min<int>(to, cells.size()); ++column) {
    if (test(cells[column])) return column;
  }
  return -1;
}

// The first column itself is excluded. Where it is 0, because @path stands there or is absent, the
// range is empty and the answer is -1.
int findHeaderLeftOfFirstColumn(const Sheet& sheet, const std::string& annotation) {
  return findFrom(rowOrEmpty(sheet, headerRow(sheet)), 0,
                  VerdelingExtension::findFirstColumnIndex(sheet),
                  [&](const std::string& cell) { return cell == annotation; });
}

std::string listMessage(const Sheet& sheet) {
  if (!sheet.parentFile()) return "--";
  return FileExtension::resolvedPath(File(sheet.parentFile()->string()));
}

// The folder of the distribution list; "." for a sheet built in memory.
Directory listFolder(const Sheet& sheet) {
  if (!sheet.parentFile()) return Directory(".");
  return FileExtension::parent(File(sheet.parentFile()->string()));
}

// Looks through all rows from the top, not just the path or header row, so the first match in the
// column wins. Rows too short to reach the column are skipped, and a column of -1 gives an empty
// string.
std::string firstCellOfColumnStartingWith(const Sheet& sheet, int column,
                                          const std::string& annotation) {
  if (column < 0) return {};
  for (const Sheet::Row& row : sheet.data()) {
    if (column < static_cast<int>(row.size()) && row[column].starts_with(annotation)) {
      return row[column];
    }
  }
  return {};
}

}  // namespace

namespace VerdelingExtension {

// Counts rows, not markers: two markers in one row count once. Callers use the count as a row
// index, which presumes that the marked rows stand together at the top.
int getMetaCount(const Sheet& sheet) {
  int count = 0;
  // The marker holds no tab, so it lies within one cell of a row.
  for (const Sheet::Row& row : sheet.data()) {
    if (std::any_of(row.begin(), row.end(), [](const std::string& cell) {
          return cell.find("@meta+") != std::string::npos;
        })) {
      ++count;
    }
  }
  return count;
}

// With two meta rows, the path row is 2, the header row 3 and the first data row 4, all counted
// from zero.
int findFirstDataRowIndex(const Sheet& sheet) {
  return getMetaCount(sheet) + 2;
}

// Answers 0 when there is no @path cell, so callers can use it as a start column. Use
// findPathAnnotationColumnIndex to tell an absent annotation, which gives -1 there.
int findFirstColumnIndex(const Sheet& sheet) {
  const Sheet::Row& cells = rowOrEmpty(sheet, pathRow(sheet));
  const int column = findFrom(cells, 0, static_cast<int>(cells.size()),
                              [](const std::string& cell) { return cell.starts_with("@path"); });
  return std::max(column, 0);
}

int findPathAnnotationColumnIndex(const Sheet& sheet) {
  const Sheet::Row& cells = rowOrEmpty(sheet, pathRow(sheet));
  return findFrom(cells, findFirstColumnIndex(sheet), static_cast<int>(cells.size()),
                  [](const std::string& cell) { return cell.starts_with("@path"); });
}

int findFileAnnotationColumnIndex(const Sheet& sheet) {
  const Sheet::Row& cells = rowOrEmpty(sheet, headerRow(sheet));
  // Compared by prefix because the annotation may carry "+" parts after "@file"; the @topvel
  // header must match in full.
  return findFrom(cells, findFirstColumnIndex(sheet), static_cast<int>(cells.size()),
                  [](const std::string& cell) { return cell.starts_with("@file"); });
}

int findVokIdAnnotationColumnIndex(const Sheet& sheet) {
  return findHeaderLeftOfFirstColumn(sheet, "@vokId");
}

int findVokLinkAnnotationColumnIndex(const Sheet& sheet) {
  return findHeaderLeftOfFirstColumn(sheet, "@vokLink");
}

int findVokDescriptionAnnotationColumnIndex(const Sheet& sheet) {
  return findHeaderLeftOfFirstColumn(sheet, "@vokDescription");
}

int findOptimizedAnnotationColumnIndex(const Sheet& sheet) {
  return findHeaderLeftOfFirstColumn(sheet, "@optimized");
}

int findTopvelAnnotationColumnIndex(const Sheet& sheet) {
  const Sheet::Row& cells = rowOrEmpty(sheet, headerRow(sheet));
  return findFrom(cells, findFirstColumnIndex(sheet), static_cast<int>(cells.size()),
                  [](const std::string& cell) { return cell == "@topvel"; });
}

std::vector<int> findFileColumnIndexes(const Sheet& sheet) {
  const Sheet::Row& cells = rowOrEmpty(sheet, headerRow(sheet));
  std::vector<int> columns;
  for (int column = findFirstColumnIndex(sheet); column < static_cast<int>(cells.size());
       ++column) {
    // The header needs ".pdf" in lower case, anywhere in its text.
    if (cells[column].find(".pdf") != std::string::npos) columns.push_back(column);
  }
  return columns;
}

std::string findPathAnnotationString(const Sheet& sheet) {
  const std::string annotation =
      firstCellOfColumnStartingWith(sheet, findPathAnnotationColumnIndex(sheet), "@path");
  // An absent column and a column without a match both arrive here as an empty string.
  if (annotation.empty()) throw NoPathAnnotationException(listMessage(sheet));
  return annotation;
}

std::string findFileAnnotationString(const Sheet& sheet) {
  const std::string annotation =
      firstCellOfColumnStartingWith(sheet, findFileAnnotationColumnIndex(sheet), "@file");
  if (annotation.empty()) throw NoFileAnnotationException(listMessage(sheet));
  return annotation;
}

// For "@path+out" this is the folder "out" below the list's own folder; an absolute folder is
// taken as it stands. Without a "+" the output is the list's folder.
Directory getOutput(const Sheet& sheet) {
  const std::string annotation = findPathAnnotationString(sheet);
  if (annotation.find('+') == std::string::npos) return listFolder(sheet);
  const Directory folder(StringExtension::afterFirst(annotation, "+"));
  if (!DirectoryExtension::isRelative(folder)) return folder;
  return DirectoryExtension::withParent(folder, listFolder(sheet));
}

std::string getOutputString(const Sheet& sheet) {
  const std::string annotation = findPathAnnotationString(sheet);
  if (annotation.find('+') == std::string::npos) return listFolder(sheet).path();
  // The text as written in the cell, not resolved against the list's folder as getOutput does.
  return StringExtension::afterFirst(annotation, "+");
}

std::string getFormaat(const Sheet& sheet) {
  const std::string annotation = findPathAnnotationString(sheet);
  if (annotation.find('+') == std::string::npos) return {};
  const std::string folder = StringExtension::afterFirst(annotation, "+");
  // Dimensions found in the folder name take precedence. Otherwise the part between the first two
  // underscores is the format: "flyers_A5_mat" gives "A5".
  if (const auto dimensions = StringExtension::getDimensions(folder)) return *dimensions;
  return StringExtension::beforeFirst(StringExtension::afterFirst(folder, "_"), "_");
}

MediaSides getMediaSides(const Sheet& sheet) {
  const std::string annotation = findFileAnnotationString(sheet);
  if (annotation.find('+') == std::string::npos) return MediaSides::ez;
  const std::string afterPlus = StringExtension::afterFirst(annotation, "+");
  // Takes the part between the first and second "+", or all the rest when there is no second one.
  return MediaSides::fromString(afterPlus.substr(0, afterPlus.find('+')));
}

MediaProduction getMediaProduction(const Sheet& sheet) {
  const std::string annotation = findFileAnnotationString(sheet);
  // With a single "+" the part after it states the sides, so production needs two: "@file+a+b"
  // gives "b".
  if (StringExtension::count(annotation, "+") < 2) return MediaProduction::unknown;
  return MediaProduction::fromString(StringExtension::afterLast(annotation, "+"));
}

std::string getMediaProductionString(const Sheet& sheet) {
  const std::string annotation = findFileAnnotationString(sheet);
  if (StringExtension::count(annotation, "+") < 2) return {};
  return StringExtension::afterLast(annotation, "+");
}

// Headers "a_b.pdf" and "a_c.pdf" are joined to "a_b_pdf_a_c_pdf" and give the words a, b, c and
// pdf, each once and sorted. Without file columns the result is one empty word, not an empty list.
std::vector<std::string> getExtraMetadata(const Sheet& sheet) {
  const Sheet::Row& headers = rowOrEmpty(sheet, headerRow(sheet));
  std::string joined;
  bool first = true;
  for (const int column : findFileColumnIndexes(sheet)) {
    if (!first) joined += '_';
    first = false;
    joined += StringExtension::replaceAll(headers[column], ".", "_");
  }
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = joined.find('_', start);
    std::string word =
        joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The search must come before the move, which empties the word.
    if (std::find(words.begin(), words.end(), word) == words.end())
      words.push_back(std::move(word));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::sort(words.begin(), words.end());
  return words;
}

}  // namespace VerdelingExtension
