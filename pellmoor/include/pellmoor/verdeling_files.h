#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pellmoor/chunk_info.h"
#include "pkg_core/file_values.h"
#include "pkg_spreadsheet/sheet.h"

// How a distribution list names its folders and files, and the clean-up of
// its output folder before new stacks and print masters are written.
namespace VerdelingFiles {

// A folder not beginning with "/" is placed below the list's folder; an
// absolute one stays as it is.
Directory absolutePath(const File& list, const Directory& folder);

// The path annotation's text after its first "+", or all of it without "+".
std::string outputText(const std::string& pathAnnotation);

// The source PDF of a content column for a data row: the column's header
// names the file, except in "@topvel" and "@merge" columns where the row's
// own cell does; the folder is the column's path-row cell.
File sourceFile(const Sheet& sheet, const File& list, int dataRow, int column);

// What goes into the stack of a data row: from the column right of the first
// column on, the row's top sheet and merge file once each and every print
// file as often as the row's amount says, skipping blank names and counts of
// 0. Each file that goes in is registered first, with its column. `onlyTopvel` is set when the
// list has a "@topvel" column and no other column adds a file.
struct StackContent {
  std::vector<FileInfo> files;
  bool onlyTopvel = false;
};
// The content columns right of the first column, as their header and path
// row describe them: worked out once for all the data rows of a list.
struct ContentColumn {
  int column = 0;
  bool topvel = false;
  // The row's cell names the file ("@topvel" or "@merge").
  bool rowNamesFile = false;
  Directory folder{""};
  // The header's file in the folder, for a column whose header names one.
  std::optional<File> headerFile;
};
std::vector<ContentColumn> contentColumns(const Sheet& sheet, const File& list, int firstColumn);
StackContent stackContent(const Sheet& sheet, const std::vector<ContentColumn>& columns,
                          int dataRow,
                          const std::function<void(const File&, int column)>& registerFile);

// The copies of a print file for all shops: the sum of the column's integer
// cells (sign and digits only) over the data rows; decimals and byte sizes
// do not count.
int printMasterTotal(const Sheet& sheet, int column);
// The print master of a column inside the output folder: the upper-cased
// output text, "_" and the header's file name, with " - " + total + " x
// drukken" (offset) or " - " + total + "x printen" (grootformaat) before the
// extension.
File printMasterTarget(const Directory& outputDirectory, const std::string& outputText,
                       const std::string& header, int total, bool offset);

// Deletes the earlier stacks and print masters ("STACK_", "PRINTEN_",
// "DRUKKEN_" files ending in ".pdf" in any letter case) directly in the
// output folder; hidden files, subfolders and the files `keep` answers true
// for stay. Nothing happens in a dry run or without an existing output folder.
void removePreviousOutput(const std::optional<Directory>& outputDirectory, bool dryRun,
                          const std::function<bool(const File&)>& keep = {});

}  // namespace VerdelingFiles
