/*
 * Helpers for tests that work on real files: a scratch folder type, listing and reading of files,
 * and a writer that puts a small xlsx workbook together from XML text and packs it with libzip.
 */
#pragma once

#include <zip.h>

#include "ferrowin_test/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_core/number_text.h"

using TestFolder = ferrowin_test::ScratchFolder;

// The names of the entries directly in the folder.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

inline std::string readText(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
  // text, not as an error.
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes a one-sheet xlsx workbook of inline-string cells.
inline void writeXlsx(const std::filesystem::path& target, const std::string& sheetName,
                      const std::vector<std::vector<std::string>>& rows) {
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheetData;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    sheetData += "<row r=\"" + intToText(static_cast<std::int64_t>(row + 1)) + "\">";
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      // The column letter is 'A' plus the index, so a row may have at most 26 cells; row 0, column
      // 1 gives B1. Cell text goes into the XML unescaped and must hold no markup characters.
      const std::string reference = std::string(1, static_cast<char>('A' + column)) +
                                    intToText(static_cast<std::int64_t>(row + 1));
      sheetData += "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + rows[row][column] +
                   "</t></is></c>";
    }
    sheetData += "</row>";
  }
  // The sheet's id rId1 is looked up in the relationships member, whose target is relative to xl/.
  // libzip gets these strings without a copy and reads them in zip_close, so the vector has to
  // live until then.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
           relationships + "\"><sheets><sheet name=\"" + sheetName +
           "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"rId1\" Type=\"" +
           relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           sheetData + "</sheetData></worksheet>"},
  };
  int error = 0;
  zip_t* archive = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create zip");
  for (const auto& [name, content] : members) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      // A source belongs to the archive once zip_file_add succeeds; before that it is freed here,
      // and null is accepted. Discarding the archive closes it without writing.
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add zip member");
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write zip");
}
