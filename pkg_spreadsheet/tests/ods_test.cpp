/*
 * Builds small OpenDocument workbooks on disk, reads them back through Spreadsheet and compares
 * the resulting sheets. A test writes just the table and style XML it needs; readOds puts that
 * into a full archive with the helpers of test_files.h and cell spells one table cell. Texts,
 * repeats and colours are checked on the finished Sheet, so the ods reader and the sheet's own
 * trimming, padding and cutting are tested together.
 */
#include <gtest/gtest.h>

#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"
#include "test_files.h"

namespace {

// The file name is fixed, so a second call with the same folder overwrites the first workbook.
// Both texts go into content.xml as raw XML, styles under the automatic styles and body under the
// spreadsheet element. Reading happens before the return, so callers can ask for sheets at once.
Spreadsheet readOds(const TempFolder& folder, const std::string& styles, const std::string& body) {
  const auto file = folder.file("book.ods");
  writeZip(file, odsMembers(styles, body));
  Spreadsheet spreadsheet(file);
  spreadsheet.readSync();
  return spreadsheet;
}

// Nothing is escaped here: quotes in the attributes and tags in the content must already be valid
// XML. Without content the cell has no text paragraph, so its text has to come from the value
// attributes.
std::string cell(const std::string& attributes, const std::string& content = "") {
  return "<table:table-cell " + attributes + ">" + content + "</table:table-cell>";
}

TEST(OdsCells, ValueTypesGiveTheirTexts) {
  // Among the cases, a float 1 whose formula is TRUE() reads as true, and half a second is written
  // out as .500. A date with an offset is moved to UTC and marked with Z: 01:00 at +02:00 on 15
  // March becomes 23:00 on 14 March. Dates without an offset stay as they are and get no Z.
  struct Case {
    std::string cell;
    std::string expected;
  } cases[] = {
      {cell("office:value-type=\"float\" office:value=\"3\"", "<text:p>3</text:p>"), "3"},
      {cell("office:value-type=\"float\" office:value=\"2.5\""), "2.5"},
      {cell("office:value-type=\"percentage\" office:value=\"0.25\""), "0.25"},
      {cell("office:value-type=\"currency\" office:value=\"12\""), "12"},
      {cell("office:value-type=\"float\" office:value=\"1\" table:formula=\"of:=TRUE()\""), "true"},
      {cell("office:value-type=\"boolean\" office:boolean-value=\"TRUE\""), "true"},
      {cell("office:value-type=\"boolean\" office:boolean-value=\"false\""), "false"},
      {cell("office:value-type=\"date\" office:date-value=\"2023-03-15\""),
       "2023-03-15T00:00:00.000"},
      {cell("office:value-type=\"date\" office:date-value=\"2023-03-15T10:20:30.5\""),
       "2023-03-15T10:20:30.500"},
      {cell("office:value-type=\"date\" office:date-value=\"2023-03-15T01:00:00+02:00\""),
       "2023-03-14T23:00:00.000Z"},
      {cell("office:value-type=\"time\" office:time-value=\"PT08H05M30S\""), "08:05:30"},
      {cell("office:value-type=\"string\"", "<text:p>line one</text:p><text:p>line two</text:p>"),
       "line one&hrt;line two"},
      {cell("", "<text:p><text:span>a</text:span> <text:span>b</text:span></text:p>"), "a b"},
      {cell("", "<text:p>a<text:s text:c=\"3\"/>b<text:s/>c</text:p>"), "a   b c"},
      {cell("", "<text:p>a<text:tab/>b<text:line-break/>c</text:p>"), "a&tab;b&hrt;c"},
      {cell("", "<text:p>link <text:a>here</text:a></text:p>"), "link here"},
  };
  std::string rows;
  for (const Case& c : cases) {
    // The second cell keeps the row filled, so a case that wrongly came out empty would still have
    // its row and fail on its own comparison. Row i of the sheet thus belongs to cases[i].
    rows += "<table:table-row>" + c.cell + cell("", "<text:p>end</text:p>") + "</table:table-row>";
  }
  TempFolder folder;
  // The sheet is held by value because the spreadsheet it comes from is a temporary that ends with
  // this statement.
  const Sheet sheet =
      readOds(folder, "", "<table:table table:name=\"Tabel1\">" + rows + "</table:table>")
          .getFirstSheet();
  // A wrong row count stops the test here, before the loop asks for rows that do not exist.
  ASSERT_EQ(sheet.getRowCount(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sheet.getCell(static_cast<int>(i), 0), cases[i].expected) << cases[i].cell;
  }
}

TEST(OdsTables, RepeatsExpandAndTrailingEmptyCellsAndRowsAreDropped) {
  // The rows add up to 1 header row, 2 rows of sevens, 3 blank rows and 1 row with a covered cell,
  // so 7 in all. The blank run behind them would reach row 1048577, yet the table must still read,
  // so blank rows at the end are not held against the row limit.
  const std::string body =
      "<table:table table:name=\" Eerste \">"
      "<table:table-header-rows><table:table-row>" +
      cell("", "<text:p>kop</text:p>") +
      "</table:table-row></table:table-header-rows>"
      "<table:table-row table:number-rows-repeated=\"2\">" +
      cell("table:number-columns-repeated=\"3\" office:value-type=\"float\" office:value=\"7\"") +
      cell("table:number-columns-repeated=\"1000\"") +
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"3\">" +
      cell("table:number-columns-repeated=\"16384\"") +
      "</table:table-row>"
      "<table:table-row>" +
      cell("") + "<table:covered-table-cell office:value-type=\"float\" office:value=\"9\"/>" +
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048570\">" +
      cell("table:number-columns-repeated=\"16384\"") +
      "</table:table-row></table:table>"
      "<table:table table:name=\"Leeg\"><table:table-row>" +
      cell("table:number-columns-repeated=\"16384\"") + "</table:table-row></table:table>";
  TempFolder folder;
  const Spreadsheet spreadsheet = readOds(folder, "", body);
  EXPECT_EQ(spreadsheet.getSheets(), (std::vector<std::string>{"Eerste", "Leeg"}));
  const Sheet sheet = spreadsheet.getSheet("Eerste");
  // Three sevens set the width, and shorter rows are padded to it. Blank rows between filled ones
  // stay, and the value of a covered cell is kept in its own column.
  EXPECT_EQ(sheet.data(), (std::vector<Sheet::Row>{{"kop", "", ""},
                                                   {"7", "7", "7"},
                                                   {"7", "7", "7"},
                                                   {"", "", ""},
                                                   {"", "", ""},
                                                   {"", "", ""},
                                                   {"", "9", ""}}));
  EXPECT_TRUE(spreadsheet.getSheet("Leeg").isEmpty());
}

TEST(OdsStyles, BackgroundColoursByStyleName) {
  // A colour loses its # sign, is put in upper case and gets FF in front: #ffcc00 gives FFFFCC00.
  // The word transparent goes the same way. A style without a background, a column style and a
  // cell without a style name end up with the default FFFFFFFF.
  const std::string styles =
      "<style:style style:name=\"ce1\" style:family=\"table-cell\">"
      "<style:table-cell-properties fo:background-color=\"#ffcc00\"/></style:style>"
      "<style:style style:name=\"ce2\" style:family=\"table-cell\">"
      "<style:table-cell-properties fo:background-color=\"transparent\"/></style:style>"
      "<style:style style:name=\"ce3\" style:family=\"table-cell\">"
      "<style:table-cell-properties/></style:style>"
      "<style:style style:name=\"co1\" style:family=\"table-column\"/>";
  const std::string body = "<table:table table:name=\"T\"><table:table-row>" +
                           cell("table:style-name=\"ce1\"", "<text:p>a</text:p>") +
                           cell("table:style-name=\"ce2\"", "<text:p>b</text:p>") +
                           cell("table:style-name=\"ce3\"", "<text:p>c</text:p>") +
                           cell("table:style-name=\"co1\"", "<text:p>d</text:p>") +
                           cell("", "<text:p>e</text:p>") + "</table:table-row></table:table>";
  TempFolder folder;
  const Sheet sheet = readOds(folder, styles, body).getFirstSheet();
  std::vector<std::string> backgrounds;
  // The style grid runs parallel to the data, so row 0 holds one Style for each of the five cells.
  for (const Style& style : sheet.style()[0]) backgrounds.push_back(style.backgroundColor);
  EXPECT_EQ(backgrounds, (std::vector<std::string>{"FFFFCC00", "FFTRANSPARENT", "FFFFFFFF",
                                                   "FFFFFFFF", "FFFFFFFF"}));
}

}  // namespace
