#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_core/file_values.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_spreadsheet/sheet.h"

// A distribution list without a path annotation ("@path" or "@path+" folder).
// Its message is the list's resolved file path, or "--" for a sheet built in memory.
class NoPathAnnotationException : public std::runtime_error {
 public:
  explicit NoPathAnnotationException(const std::string& message)
      : std::runtime_error("NoPathAnnotationException: message=" + message), message_(message) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A distribution list without a file annotation ("@file", "@file+" SIDES[+PRODUCTION]).
class NoFileAnnotationException : public std::runtime_error {
 public:
  explicit NoFileAnnotationException(const std::string& message)
      : std::runtime_error("NoFileAnnotationException: message=" + message), message_(message) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// Read-only operations on the annotations of a distribution list: the meta
// rows on top, then the path row, the header row and the data rows. Column
// searches answer -1 for an absent annotation; nothing is cached.
namespace VerdelingExtension {

int getMetaCount(const Sheet& sheet);
int findFirstDataRowIndex(const Sheet& sheet);
int findFirstColumnIndex(const Sheet& sheet);
int findPathAnnotationColumnIndex(const Sheet& sheet);
int findFileAnnotationColumnIndex(const Sheet& sheet);
int findVokIdAnnotationColumnIndex(const Sheet& sheet);
int findVokLinkAnnotationColumnIndex(const Sheet& sheet);
int findVokDescriptionAnnotationColumnIndex(const Sheet& sheet);
int findOptimizedAnnotationColumnIndex(const Sheet& sheet);
int findTopvelAnnotationColumnIndex(const Sheet& sheet);
std::vector<int> findFileColumnIndexes(const Sheet& sheet);

std::string findPathAnnotationString(const Sheet& sheet);
std::string findFileAnnotationString(const Sheet& sheet);

// The output folder: the folder behind "@path+", below the list's folder when
// relative; the list's folder (or ".") without one.
Directory getOutput(const Sheet& sheet);
// The folder behind "@path+" as written, else the list's folder (or ".").
std::string getOutputString(const Sheet& sheet);
// The page format behind "@path+" (such as "210x297"); "" without "+".
std::string getFormaat(const Sheet& sheet);
MediaSides getMediaSides(const Sheet& sheet);
MediaProduction getMediaProduction(const Sheet& sheet);
std::string getMediaProductionString(const Sheet& sheet);
// The words of the file columns' headers, each once, sorted by character codes.
std::vector<std::string> getExtraMetadata(const Sheet& sheet);

// Checks the copy counts and shop columns; reports each finding as one line
// through `add`, then a summary line. True when no error was counted.
bool doValidateVerdeling(const Sheet& sheet, const std::function<void(const std::string&)>& add);

}  // namespace VerdelingExtension
