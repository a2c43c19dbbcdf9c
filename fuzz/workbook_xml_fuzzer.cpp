// The XML members of xlsx and ods workbooks: the first byte picks the member
// (and the format), the rest replaces that member in an otherwise sound
// workbook, which is then decoded in memory.

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"
#include "stored_zip.h"

namespace {

// Declared before the functions that join it into their XML. Strings of one source file are
// constructed in order of definition, and both are ready before the first input arrives.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The order of the members is part of the contract: the fuzzer entry uses the position, 0 to 4, as
// its pick. The members refer to each other, so replacing one also tests the links: A1 points to
// shared string 0, "@path", and B1 with 2.5 points to cell format 1, which uses number format 164,
// "0.00".
fuzz::ZipMembers xlsx() {
  return {
      {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
                              "\"><sheets><sheet name=\"Blad1\" sheetId=\"1\" "
                              "r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           kRelationships +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
           kRelationships + "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rId3\" Type=\"" +
           kRelationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + kMain +
           "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
           "s=\"1\"><v>2.5</v></c></row></sheetData></worksheet>"},
      {"xl/styles.xml", "<styleSheet xmlns=\"" + kMain +
                            "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                            "formatCode=\"0.00\"/></numFmts><cellXfs count=\"2\"><xf "
                            "numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\"><si><t>@path</t></si></sst>"},
  };
}

// The content must stay at position 1, where the fuzzer entry replaces it. The mimetype comes
// first, as the OpenDocument packaging rules ask, and is not replaced.
fuzz::ZipMembers ods() {
  return {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"content.xml",
       "<office:document-content "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
       "<office:spreadsheet><table:table table:name=\"Blad1\"><table:table-row>"
       "<table:table-cell><text:p>@path</text:p></table:table-cell></table:table-row>"
       "</table:table></office:spreadsheet></office:body></office:document-content>"},
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no pick, and size - 1 below would wrap around to a huge length.
  if (size == 0) return 0;
  static const fuzz::ZipMembers workbooks[] = {xlsx(), ods()};
  // xlsx members 0..4, ods member 5 (content.xml).
  const std::size_t pick = data[0] % 6;
  // A copy, because the static workbooks must stay sound for the next input; a replacement made in
  // them would carry over and make a finding depend on earlier runs.
  fuzz::ZipMembers members = workbooks[pick < 5 ? 0 : 1];
  // A first byte of 8 gives pick 2 and replaces xl/worksheets/sheet1.xml; 11 gives pick 5 and
  // replaces content.xml of the ods workbook.
  members[pick < 5 ? pick : 1].second = fuzz::bytes(data + 1, size - 1);
  try {
    // The archive is built after the replacement, so its checksums and lengths fit the new content
    // and the input is not turned away as a damaged zip.
    const SpreadsheetDecoder decoder = SpreadsheetDecoder::decodeBytes(fuzz::storedZip(members));
    for (const auto& entry : decoder.tables()) {
      const SpreadsheetTable& table = entry.second;
      for (std::size_t row = 0; row < table.rows.size(); ++row) {
        // Rows may differ in length, so each row's own size bounds the columns.
        for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
          table.cellStyle(row, column);
        }
      }
    }
  } catch (const std::exception&) {
    // a broken member fails with a message
  }
  return 0;
}
