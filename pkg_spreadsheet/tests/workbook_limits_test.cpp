/*
 * Checks that workbooks which ask for too much or are damaged fail with a useful message and leave
 * no half-read sheets behind. The helpers compose tiny archives, and failureOf reads one and turns
 * the exception into text that the tests search. Limits on rows, columns, cells, blanks and
 * inflated size come first, followed by broken archives and parts, and unsupported formats. The
 * last test is different: its workbook must read, with the entity references left as plain text.
 */
#include <gtest/gtest.h>

#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"
#include "test_files.h"
#include "zip_archive.h"

namespace {

// Reads the workbook and answers the failure message; an empty text when it read.
std::string failureOf(const std::filesystem::path& file) {
  Spreadsheet spreadsheet(file);
  try {
    spreadsheet.readSync();
  } catch (const std::exception& error) {
    // This check does not end the function on failure, so the message is still returned and
    // compared.
    EXPECT_TRUE(spreadsheet.isEmpty()) << "no partial result may be kept";
    return error.what();
  }
  return {};
}

ZipMembers sheetOnly(const std::string& sheetData) {
  XlsxParts parts;
  parts.sheetData = sheetData;
  return xlsxMembers(parts);
}

std::string valueRow(int row, const std::string& reference) {
  // The row number and the cell reference are written independently, so the caller has to keep
  // them in agreement.
  return "<row r=\"" + intToText(row) + "\"><c r=\"" + reference + "\"><v>1</v></c></row>";
}

TEST(WorkbookLimits, HugeReferencesAndRepeatsFailWithAMessageNamingTheFile) {
  // Twenty values per row let a modest number of repeated rows pass the cell limit: 300000 rows
  // stay below 1048576 but make 6000000 cells. With 2000000 rows both limits are passed, and the
  // message about rows is the one expected.
  const std::string oneRowOfValues =
      "<table:table-cell table:number-columns-repeated=\"20\" office:value-type=\"float\" "
      "office:value=\"1\"/>";
  // XFD is column 16384, so XFE is the first one outside. The last cell of the format lies within
  // both ranges, and its workbook holds just two values. It fails because the blank cells in
  // between count as well: the full rectangle would have over 17 thousand million.
  struct Case {
    const char* name;
    ZipMembers members;
    std::string message;
  } cases[] = {
      {"last cell of the format", sheetOnly(valueRow(1, "A1") + valueRow(1048576, "XFD1048576")),
       "the workbook holds more than 5000000 cells"},
      {"column beyond XFD", sheetOnly(valueRow(1, "XFE1")),
       "column 16385 lies outside columns 1 to 16384"},
      {"absurd column letters", sheetOnly(valueRow(1, "ZZZZZZZZZZZZZZZZ1")),
       "lies outside columns 1 to 16384"},
      {"row beyond the last", sheetOnly(valueRow(2000000, "A2000000")),
       "row 2000000 lies outside rows 1 to 1048576"},
      {"repeated columns",
       odsMembers("",
                  "<table:table table:name=\"T\"><table:table-row>"
                  "<table:table-cell table:number-columns-repeated="
                  "\"1000000000\" office:value-type=\"float\" "
                  "office:value=\"1\"/></table:table-row></table:table>"),
       "lies outside columns 1 to 16384"},
      {"repeated rows",
       odsMembers("",
                  "<table:table table:name=\"T\"><table:table-row "
                  "table:number-rows-repeated=\"2000000\">" +
                      oneRowOfValues + "</table:table-row></table:table>"),
       "lies outside rows 1 to 1048576"},
      {"cell budget",
       odsMembers("",
                  "<table:table table:name=\"T\"><table:table-row "
                  "table:number-rows-repeated=\"300000\">" +
                      oneRowOfValues + "</table:table-row></table:table>"),
       "the workbook holds more than 5000000 cells"},
      {"long blank run",
       odsMembers("",
                  "<table:table table:name=\"T\"><table:table-row>"
                  "<table:table-cell><text:p><text:s text:c=\"999999999\"/>"
                  "</text:p></table:table-cell></table:table-row>"
                  "</table:table>"),
       "blanks is too long"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    // The first member tells the two kinds of archive apart, as odsMembers starts with the
    // mimetype.
    const auto file = folder.file(c.members.front().first == "mimetype" ? "big.ods" : "big.xlsx");
    writeZip(file, c.members);
    const std::string message = failureOf(file);
    // The message holds a path that differs between runs, so the file name and the reason are
    // searched for separately.
    EXPECT_NE(message.find(file.string()), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
}

TEST(WorkbookLimits, InflatedMembersAreCapped) {
  TempFolder folder;
  const auto file = folder.file("bomb.zip");
  // A run of one letter deflates to far less than 1000 bytes, so the cap has to look at the
  // inflated size and not at the size in the archive.
  writeZip(file, {{"big", std::string(100000, 'a')}, {"small", "ok"}});
  const std::string bytes = readAll(file);
  const ZipArchive archive(bytes, 1000);
  // The small part still reads although its neighbour is too big, so the cap applies per part and
  // when it is read, not when the archive is opened.
  EXPECT_EQ(archive.read("small"), "ok");
  try {
    archive.read("big");
    FAIL();
  } catch (const SpreadsheetDecodeException& error) {
    EXPECT_STREQ(error.what(), "the part 'big' inflates to more than 1000 bytes");
  }
}

TEST(WorkbookFaults, DamagedWorkbooksFailWithAMessageNamingTheFile) {
  XlsxParts good;
  good.sheetData = valueRow(1, "A1");
  XlsxParts brokenSheet;
  // The cell element is left open, which makes the XML malformed.
  brokenSheet.sheetData = "<row r=\"1\"><c r=\"A1\"><v>1</v></row>";
  XlsxParts rowWithoutNumber;
  rowWithoutNumber.sheetData = "<row><c r=\"A1\"><v>1</v></c></row>";
  XlsxParts notANumber;
  notANumber.sheetData = "<row r=\"1\"><c r=\"A1\"><v>abc</v></c></row>";
  XlsxParts missingString;
  // Shared strings are numbered from 0 and the list below has a single entry, so 4 points past its
  // end.
  missingString.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>";
  missingString.sharedStrings = "<si><t>only</t></si>";

  TempFolder folder;
  writeZip(folder.file("good.xlsx"), xlsxMembers(good));
  // A zip archive keeps its directory at the end, so cutting the bytes in half removes it and the
  // archive can no longer be opened.
  const std::string goodBytes = readAll(folder.file("good.xlsx"));
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"truncated archive", goodBytes.substr(0, goodBytes.size() / 2), "zip archive"},
      {"no archive at all", "a,b\n1,2\n", "zip archive"},
  };
  for (const Case& c : cases) {
    const auto file = folder.write("damaged.xlsx", c.bytes);
    const std::string message = failureOf(file);
    EXPECT_NE(message.find(file.string()), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }

  // Unlike the cases above, these archives are intact and the fault lies inside a part. The
  // messages therefore name the part, attribute or value concerned.
  struct PartCase {
    const char* name;
    XlsxParts parts;
    std::string message;
  } partCases[] = {
      {"broken XML", brokenSheet, "broken XML in the part 'xl/worksheets/sheet1.xml'"},
      {"row without number", rowWithoutNumber, "has no attribute 'r'"},
      {"value that is no number", notANumber, "'abc' is not a number"},
      {"shared string beyond the list", missingString, "the shared string 4 does not exist"},
  };
  for (const PartCase& c : partCases) {
    const auto file = folder.file("part.xlsx");
    writeZip(file, xlsxMembers(c.parts));
    const std::string message = failureOf(file);
    EXPECT_NE(message.find(file.string()), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
}

TEST(WorkbookFaults, UnknownArchivesAreUnsupported) {
  XlsxParts parts;
  parts.sheetData = valueRow(1, "A1");
  ZipMembers otherMimetype = xlsxMembers(parts);
  // The rest of this archive is a valid xlsx workbook, so the foreign mimetype must decide before
  // the xlsx parts are considered. The second archive has neither a mimetype nor a workbook part.
  otherMimetype.insert(otherMimetype.begin(),
                       {"mimetype", "application/vnd.oasis.opendocument.text"});
  TempFolder folder;
  for (const ZipMembers& members : {otherMimetype, ZipMembers{{"word/document.xml", "<w/>"}}}) {
    const auto file = folder.file("other.xlsx");
    writeZip(file, members);
    // The text is compared as a whole: unlike the messages for damaged files, this one does not
    // name the file.
    EXPECT_EQ(failureOf(file), "Spreadsheet format unsupported");
  }
}

TEST(WorkbookFaults, EntitiesOfADocumentTypeAreNotExpanded) {
  XlsxParts parts;
  parts.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
  ZipMembers members = xlsxMembers(parts);
  // The part is added by hand because xlsxMembers writes its own opening of the shared strings and
  // leaves no room for a document type.
  members.emplace_back("xl/sharedStrings.xml",
                       "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY secret SYSTEM "
                       "\"file:///etc/hostname\"><!ENTITY inner \"boom\">]>"
                       "<sst><si><t>&secret;&inner;</t></si></sst>");
  // Index 1 holds the relationships in the list made by xlsxMembers. The shared strings were left
  // empty there, so their relationship is missing and is put in before the closing tag.
  members[1].second.insert(members[1].second.find("</Relationships>"),
                           "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                           "officeDocument/2006/relationships/sharedStrings\" "
                           "Target=\"sharedStrings.xml\"/>");
  TempFolder folder;
  const auto file = folder.file("entities.xlsx");
  writeZip(file, members);
  const Sheet sheet = Spreadsheet(file).readSync().getFirstSheet();
  // Both references come out exactly as written: the external file is not read in, and the
  // internal entity does not turn into boom.
  EXPECT_EQ(sheet.getCell(0, 0), "&secret;&inner;");
}

}  // namespace
