#pragma once

#include <filesystem>
#include <string>

#include "pkg_spreadsheet/sheet.h"
#include "pkg_spreadsheet/spreadsheet.h"

// A distribution list as the job reads it: its first sheet without the rows
// that hold "@meta+".
inline Sheet readDistributionList(const std::filesystem::path& file) {
  Spreadsheet spreadsheet(file);
  spreadsheet.readSync();
  Sheet sheet = spreadsheet.getFirstSheet();
  sheet.doRemoveRowsWhere([](const Sheet::Row& row) {
    std::string joined;
    for (const std::string& cell : row) joined += cell + "\t";
    return joined.find("@meta+") != std::string::npos;
  });
  return sheet;
}
