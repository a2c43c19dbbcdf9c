/*
 * Works out which files and folders a distribution sheet refers to, and counts, names and clears
 * the output made from it. The sheet layout is shared by these functions: row 0 holds a folder per
 * column, row 1 a header, and data starts at row 2. A header is itself a file name, unless it is
 * "@topvel" or "@merge"; then each data row names its own file in that column. For stacks,
 * contentColumns resolves the columns once and stackContent then reads one data row against that
 * result.
 */
#include "pellmoor/verdeling_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"

namespace VerdelingFiles {

// A relative folder is taken from the folder that holds the list, so the result does not depend on
// the working directory.
Directory absolutePath(const File& list, const Directory& folder) {
  if (folder.path().starts_with("/")) return folder;
  return DirectoryExtension::withParent(folder, FileExtension::parent(list));
}

// Cuts at the first "+": "@a+b+c" gives "b+c", and text without a "+" comes back whole.
std::string outputText(const std::string& pathAnnotation) {
  const auto plus = pathAnnotation.find('+');
  return plus == std::string::npos ? pathAnnotation : pathAnnotation.substr(plus + 1);
}

File sourceFile(const Sheet& sheet, const File& list, int dataRow, int column) {
  const std::string header = sheet.getCell(1, column);
  const bool rowNamesFile = StringExtension::compareToIgnoreCase(header, "@topvel") == 0 ||
                            StringExtension::compareToIgnoreCase(header, "@merge") == 0;
  // dataRow matters only for the two annotated headers; for other columns the result is the same
  // whichever row is passed.
  const std::string name = rowNamesFile ? sheet.getCell(dataRow, column) : header;
  const Directory folder = absolutePath(list, Directory(sheet.getCell(0, column)));
  return FileExtension::withParent(File(name), folder);
}

// Starts one past firstColumn, as that column holds the row keys and no content. The result holds
// an entry for each later column, in sheet order, even one without a usable file.
std::vector<ContentColumn> contentColumns(const Sheet& sheet, const File& list, int firstColumn) {
  std::vector<ContentColumn> columns;
  for (int column = firstColumn + 1; column < sheet.getColumnCount(); ++column) {
    const std::string header = sheet.getCell(1, column);
    ContentColumn content;
    content.column = column;
    content.topvel = StringExtension::compareToIgnoreCase(header, "@topvel") == 0;
    content.rowNamesFile =
        content.topvel || StringExtension::compareToIgnoreCase(header, "@merge") == 0;
    content.folder = absolutePath(list, Directory(sheet.getCell(0, column)));
    // A blank header leaves headerFile unset, which makes stackContent pass over the column.
    if (!content.rowNamesFile && !StringExtension::trim(header).empty()) {
      content.headerFile = FileExtension::withParent(File(header), content.folder);
    }
    columns.push_back(std::move(content));
  }
  return columns;
}

// The files come out in column order. registerFile is called for each file with a count other than
// zero.
StackContent stackContent(const Sheet& sheet, const std::vector<ContentColumn>& columns,
                          int dataRow,
                          const std::function<void(const File&, int column)>& registerFile) {
  enum class Found { none, onlyTopvel, content };
  Found found = Found::none;
  StackContent content;
  for (const ContentColumn& column : columns) {
    // Set before the blank-cell check, so a @topvel column counts even when this row leaves it
    // empty. Found only moves forward: once it is content, a later @topvel column cannot set it
    // back.
    if (column.topvel && found == Found::none) found = Found::onlyTopvel;
    std::optional<File> file = column.headerFile;
    int count = 1;
    if (column.rowNamesFile) {
      const std::string name = sheet.getCell(dataRow, column.column);
      if (StringExtension::trim(name).empty()) continue;
      file = FileExtension::withParent(File(name), column.folder);
    } else {
      if (!file) continue;
      count = static_cast<int>(StringExtension::toInt(sheet.getCell(dataRow, column.column)));
    }
    // A negative count gets past this check: the file is registered but not added to the stack.
    if (count == 0) continue;
    registerFile(*file, column.column);
    if (count > 0) {
      content.files.push_back({count, *file});
      if (!column.topvel) found = Found::content;
    }
  }
  content.onlyTopvel = found == Found::onlyTopvel;
  return content;
}

// Cells that are not whole numbers add nothing: "10", "x" and "5" give 15.
int printMasterTotal(const Sheet& sheet, int column) {
  int total = 0;
  // The path row may name a folder such as "2024": only data rows count.
  for (int row = 2; row < sheet.getRowCount(); ++row) {
    const std::string cell = sheet.getCell(row, column);
    if (StringExtension::isInteger(cell)) total += static_cast<int>(StringExtension::toInt(cell));
  }
  return total;
}

// With "ab", "poster.pdf" and 120 the name becomes "AB_poster - 120 x drukken.pdf" for offset, and
// "AB_poster - 120x printen.pdf" otherwise.
File printMasterTarget(const Directory& outputDirectory, const std::string& outputText,
                       const std::string& header, int total, bool offset) {
  std::string name = StringExtension::toUpperCase(outputText) + "_" + header;
  const std::string inserted = " - " + intToText(total) + (offset ? " x drukken" : "x printen");
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  // A dot before the last slash belongs to a folder: in "AB_v1.2/poster" the text goes at the end,
  // not after "v1".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  name.insert(hasExtension ? dot : name.size(), inserted);
  return FileExtension::withParent(File(name), outputDirectory);
}

void removePreviousOutput(const std::optional<Directory>& outputDirectory, bool dryRun,
                          const std::function<bool(const File&)>& keep) {
  namespace fs = std::filesystem;
  if (dryRun || !outputDirectory) return;
  // With an error code, a folder that does not exist yet reads as "not a directory" and ends the
  // call instead of throwing.
  std::error_code error;
  if (!fs::is_directory(outputDirectory->path(), error)) return;
  for (const char* prefix : {"STACK_", "PRINTEN_", "DRUKKEN_"}) {
    // Paths are collected first and removed after the loop, because the standard leaves open
    // whether a running directory_iterator notices changes to its folder.
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(outputDirectory->path())) {
      // The symlink test also covers links whose target is gone; fs::remove deletes the link
      // itself, not what it points to.
      if (!entry.is_regular_file() && !entry.is_symlink()) continue;
      const File file(entry.path().string());
      if (!FileExtension::isNotHidden(file) || (keep && keep(file))) continue;
      const std::string name = entry.path().filename().string();
      // The prefix must be in capitals, but the extension may be in either case: "STACK_1.PDF"
      // goes, "stack_1.pdf" stays.
      if (name.starts_with(prefix) && StringExtension::toLowerCase(name).ends_with(".pdf")) {
        doomed.push_back(entry.path());
      }
    }
    for (const auto& path : doomed) fs::remove(path);
  }
}

}  // namespace VerdelingFiles
