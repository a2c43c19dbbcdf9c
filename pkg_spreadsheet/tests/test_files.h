/*
 * Gives the spreadsheet tests their files: it composes the parts of small xlsx and ods workbooks
 * around XML fragments, packs them into a zip archive and reads files back as bytes. The usual
 * path goes from xlsxMembers or odsMembers to writeZip, with a target inside a TempFolder. The
 * functions are inline because more than one test source includes them.
 */
#pragma once

#include <zip.h>
#include "ferrowin_test/scratch_folder.h"

#include "pkg_core/number_text.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using TempFolder = ferrowin_test::ScratchFolder;

using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive with the members in the given order, each deflated.
inline void writeZip(const std::filesystem::path& target, const ZipMembers& members) {
  int error = 0;
  // Truncating starts from an empty archive even if the file exists, which tests that write the
  // same name in a loop depend on.
  zip_t* archive = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create zip");
  for (const auto& [name, content] : members) {
    // The source points into the caller's string without copying or owning it, which is what the
    // final 0 says. libzip reads the data when the archive is closed, so the members must stay
    // alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      // The archive owns a source only after a successful add, so on failure it is freed here;
      // freeing a null source does nothing. Discarding the archive then drops it without writing
      // the file.
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add zip member");
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write zip");
}

inline std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives an empty text.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The parts of a one-sheet xlsx workbook around the given sheet data.
struct XlsxParts {
  // The name is written into the workbook with a blank on either side, so the bare name appears
  // only after trimming.
  std::string sheetName = "Blad1";
  std::string sheetData;      // the content of <sheetData>
  std::string sharedStrings;  // the content of <sst>, or empty for no part
  std::string styles;         // the whole styles part, or empty for no part
};

// Fragments are inserted as raw XML. An empty styles or sharedStrings text leaves out both the
// part and its relationship, so the two stay in step.
inline ZipMembers xlsxMembers(const XlsxParts& parts) {
  // Used both as the namespace of the r prefix and as the stem of the relationship types.
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  if (!parts.styles.empty()) {
    rels +=
        "<Relationship Id=\"rId2\" Type=\"" + relationships + "/styles\" Target=\"styles.xml\"/>";
  }
  if (!parts.sharedStrings.empty()) {
    rels += "<Relationship Id=\"rId3\" Type=\"" + relationships +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  }
  rels += "</Relationships>";
  // The order matters to callers: the relationships stand at index 1, where a test inserts a
  // further one.
  ZipMembers members = {
      {"xl/workbook.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
           relationships + "\"><sheets><sheet name=\" " + parts.sheetName +
           " \" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<worksheet "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           parts.sheetData + "</sheetData></worksheet>"},
  };
  if (!parts.styles.empty()) members.emplace_back("xl/styles.xml", parts.styles);
  if (!parts.sharedStrings.empty()) {
    members.emplace_back(
        "xl/sharedStrings.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
            parts.sharedStrings + "</sst>");
  }
  return members;
}

// The members of an ods workbook around the given body of <office:spreadsheet>.
inline ZipMembers odsMembers(const std::string& automaticStyles, const std::string& spreadsheet) {
  // The mimetype member comes first, and tests recognise an ods list by it. The prefixes declared
  // on the root element are the ones that the style and table fragments may use.
  return {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
       " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
       " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
       " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
       " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
       "<office:automatic-styles>" +
           automaticStyles +
           "</office:automatic-styles>"
           "<office:body><office:spreadsheet>" +
           spreadsheet + "</office:spreadsheet></office:body></office:document-content>"},
  };
}
