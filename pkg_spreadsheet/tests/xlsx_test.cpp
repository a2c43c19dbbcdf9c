/*
 * Builds small workbooks from XML fragments, zips them into a temporary folder and checks what the
 * spreadsheet package reads back. The fragments travel in an XlsxParts, which xlsxMembers turns
 * into the members of the archive. Tests that care about typed values or about whether a cell
 * style was recorded look at the decoder's tables through decodeXlsx. The others go through
 * Spreadsheet and compare the text and styles of the first sheet.
 */
#include <gtest/gtest.h>

#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"
#include "test_files.h"

namespace {

using Rows = std::vector<Sheet::Row>;

// The archive is read into memory while `folder` is still in scope, so the decoder works from
// bytes and not from a path inside a local temporary folder.
SpreadsheetDecoder decodeXlsx(const XlsxParts& parts) {
  TempFolder folder;
  const auto file = folder.file("book.xlsx");
  writeZip(file, xlsxMembers(parts));
  return SpreadsheetDecoder::decodeBytes(readAll(file));
}

// The caller supplies the folder, so it outlives the returned sheet's reading. The file name is
// fixed: a second call on the same folder writes to the same book.xlsx.
Sheet readXlsx(const TempFolder& folder, const XlsxParts& parts) {
  const auto file = folder.file("book.xlsx");
  writeZip(file, xlsxMembers(parts));
  return Spreadsheet(file).readSync().getFirstSheet();
}

// A styles part with the given custom formats and cell formats (xf elements).
std::string stylesPart(const std::string& numFmts, const std::string& cellXfs,
                       const std::string& fills = "", bool withCellStyleXfs = true) {
  // The order of the xf elements in `cellXfs` matters, because a cell's `s` attribute is a
  // zero-based index into them. An empty `numFmts` leaves its element out altogether, while
  // `fills` is written even when empty.
  return "<styleSheet>" + (numFmts.empty() ? "" : "<numFmts>" + numFmts + "</numFmts>") +
         "<fills>" + fills + "</fills>" +
         (withCellStyleXfs ? "<cellStyleXfs><xf numFmtId=\"0\"/></cellStyleXfs>" : "") +
         "<cellXfs>" + cellXfs + "</cellXfs></styleSheet>";
}

TEST(XlsxCells, ValuesLandInTheirColumnsAndTheTableIsCutToTheValues) {
  XlsxParts parts;
  // Rows 2 to 4 are absent and one reference is in lower case. E5 and F7 carry a style but no
  // value, so they must not widen or lengthen the table: the last value is in c5, which gives 5
  // rows and 3 columns.
  parts.sheetData =
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" s=\"0\"/><c r=\"c5\"><v>2</v></c><c r=\"E5\" s=\"0\"/></row>"
      "<row r=\"7\"><c r=\"F7\" s=\"0\"/></row>";
  parts.styles = stylesPart("", "<xf numFmtId=\"0\"/>");
  const SpreadsheetDecoder decoder = decodeXlsx(parts);
  ASSERT_EQ(decoder.tables().size(), 1u);
  const auto& [name, table] = decoder.tables()[0];
  EXPECT_EQ(name, "Blad1");  // the name is trimmed
  EXPECT_EQ(table.maxRows, 5);
  EXPECT_EQ(table.maxCols, 3);
  ASSERT_EQ(table.rows.size(), 5u);
  EXPECT_EQ(table.rows[0][0], CellValue(std::int64_t{1}));
  EXPECT_EQ(table.rows[4][2], CellValue(std::int64_t{2}));
  // The rows missing from the XML must still exist, filled with empty cells to the full width, so
  // that row and column indexes keep matching the sheet.
  for (int row = 1; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(table.rows[row][column], CellValue()) << row << "," << column;
    }
  }
  EXPECT_EQ(table.rows[4][1], CellValue());  // the empty styled A5 adds nothing
  EXPECT_EQ(table.cellStyle(4, 0), nullptr);
}

TEST(XlsxCells, TypesAndNumberFormatsDecideTheText) {
  XlsxParts parts;
  // Cells of type "s" refer to these by position, from 0. The second entry is split into runs that
  // must be joined with the space kept, and the line break in the third must come back as a single
  // `&hrt;`.
  parts.sharedStrings =
      "<si><t>plain</t></si>"
      "<si><r><t xml:space=\"preserve\">rich </t></r><r><t>text</t></r></si>"
      "<si><t>two\r\nlines</t></si>";
  // The custom formats are reached through the xf list: `s="1"` is format 164, `s="5"` is 168,
  // `s="8"` is 169. The ids 14, 20 and 46 have no numFmt entry here, so the reader must know them
  // as built-in formats.
  parts.styles = stylesPart(
      "<numFmt numFmtId=\"164\" formatCode=\"0.0\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"@\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"dd/mm/yyyy\"/>"
      "<numFmt numFmtId=\"167\" formatCode=\"hh:mm:ss\"/>"
      "<numFmt numFmtId=\"168\" formatCode=\"#,##0.00\"/>"
      "<numFmt numFmtId=\"169\" formatCode=\"d-mmm\"/>",
      "<xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
      "<xf numFmtId=\"167\"/><xf numFmtId=\"168\"/><xf numFmtId=\"14\"/><xf numFmtId=\"20\"/>"
      "<xf numFmtId=\"169\"/><xf numFmtId=\"46\"/>");
  // `cell` starts inside the opening tag, so a case without attributes begins with ">". Expected
  // numbers keep their stored text and take no decimals or separators from the format: 7 under
  // "0.0" stays "7". Dates count days from 1899-12-30, so 1 gives 1899-12-31 and the fraction .75
  // gives 18:00. Under a time format the whole days drop out: 1.5 gives 12:00:00.
  struct Case {
    std::string cell;  // the c element, placed at A<row>
    std::string expected;
  } cases[] = {
      {"t=\"s\"><v>0</v>", "plain"},
      {"t=\"s\"><v>1</v>", "rich text"},
      {"t=\"s\"><v>2</v>", "two&hrt;lines"},
      {"t=\"inlineStr\"><is><t>inline</t></is>", "inline"},
      {"t=\"b\"><v>1</v>", "true"},
      {"t=\"b\"><v>0</v>", "false"},
      {"t=\"str\"><f>A1&amp;\"x\"</f><v>cached</v>", "cached"},
      {"t=\"e\"><v>#DIV/0!</v>", "#DIV/0!"},
      {"><f>1+2</f><v>3</v>", "3"},
      {"><v>3</v>", "3"},
      {"><v>2.5</v>", "2.5"},
      {"><v>-7</v>", "-7"},
      {"><v>1E+21</v>", "1e+21"},
      {"><v>0.0000001</v>", "1e-7"},
      {"s=\"0\"><v>3.0</v>", "3.0"},
      {"s=\"1\"><v>7</v>", "7"},
      {"s=\"1\"><v>7.25</v>", "7.25"},
      {"s=\"2\"><v>0123</v>", "0123"},
      {"s=\"3\"><v>45000</v>", "2023-03-15T00:00:00.000"},
      {"s=\"4\"><v>0.5</v>", "12:00:00"},
      {"s=\"5\"><v>1234.5</v>", "1234.5"},
      {"s=\"6\"><v>45000.75</v>", "2023-03-15T18:00:00.000"},
      {"s=\"6\"><v>1</v>", "1899-12-31T00:00:00.000"},
      {"s=\"7\"><v>0.25</v>", "06:00:00"},
      {"s=\"8\"><v>45000</v>", "45000"},  // an unknown custom code falls back to its id
      {"s=\"9\"><v>1.5</v>", "12:00:00"},
  };
  std::string sheetData;
  int row = 1;
  for (const Case& c : cases) {
    // The text in column B gives each row a value of its own, so the row count equals the number
    // of cases whatever column A turns into.
    const std::string reference = "A" + intToText(row);
    sheetData += "<row r=\"" + intToText(row) + "\"><c r=\"" + reference + "\" " + c.cell +
                 "</c><c r=\"B" + intToText(row) +
                 "\" t=\"inlineStr\"><is><t>end</t></is></c></row>";
    ++row;
  }
  parts.sheetData = sheetData;
  TempFolder folder;
  const Sheet sheet = readXlsx(folder, parts);
  ASSERT_EQ(sheet.getRowCount(), static_cast<int>(std::size(cases)));
  // Case i was written as sheet row i + 1, which is row i here. The XML of the cell is printed on
  // failure because the index alone says little.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sheet.getCell(static_cast<int>(i), 0), cases[i].expected) << cases[i].cell;
  }
}

TEST(XlsxTimes, WholeAndHalfMinutesKeepTheirSeconds) {
  // Every whole and half minute of a day, written as its serial fraction.
  std::string sheetData;
  for (int halfMinute = 0; halfMinute < 2880; ++halfMinute) {
    // Most of these fractions have no exact binary form, so cutting the seconds off instead of
    // rounding them could show a time one second early. Half minute 1 is 30 / 86400 and must read
    // 00:00:30.
    const double serial = halfMinute * 30.0 / 86400.0;
    sheetData += "<row r=\"" + intToText(halfMinute + 1) + "\"><c r=\"A" +
                 intToText(halfMinute + 1) + "\" s=\"0\"><v>" + doubleToText(serial) +
                 "</v></c></row>";
  }
  XlsxParts parts;
  parts.sheetData = sheetData;
  parts.styles = stylesPart("", "<xf numFmtId=\"21\"/>");
  TempFolder folder;
  const Sheet sheet = readXlsx(folder, parts);
  ASSERT_EQ(sheet.getRowCount(), 2880);
  for (int halfMinute = 0; halfMinute < 2880; ++halfMinute) {
    const int seconds = halfMinute * 30;
    const auto two = [](int value) { return (value < 10 ? "0" : "") + intToText(value); };
    // For half minute 1081 the seconds are 32430, which gives 9 hours, 0 minutes and 30 seconds:
    // "09:00:30".
    const std::string expected =
        two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    // An assertion that ends the test at the first mismatch, so one rounding error does not report
    // up to 2880 failures.
    ASSERT_EQ(sheet.getCell(halfMinute, 0), expected) << halfMinute;
  }
}

TEST(XlsxDates, CalendarDatesDoNotDependOnTheLocalZone) {
  XlsxParts parts;
  parts.styles = stylesPart("", "<xf numFmtId=\"14\"/>");
  // Dates around the zone changes of the last century, and the start of 1900.
  parts.sheetData =
      "<row r=\"1\"><c r=\"A1\" s=\"0\"><v>61</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" s=\"0\"><v>14611</v></c></row>"   // 1940-01-01
      "<row r=\"3\"><c r=\"A3\" s=\"0\"><v>16203</v></c></row>"   // 1944-05-11
      "<row r=\"4\"><c r=\"A4\" s=\"0\"><v>45382</v></c></row>";  // 2024-03-31
  // The same workbook is read under each zone and must give the same midnights. A conversion by
  // way of local time could move a date by the zone's offset or by a clock change.
  for (const char* zone : {"Europe/Amsterdam", "America/Sao_Paulo", "Asia/Kolkata", "UTC"}) {
    // TZ belongs to the whole process, and tzset makes the C library take up the new value before
    // the sheet is read.
    setenv("TZ", zone, 1);
    tzset();
    TempFolder folder;
    const Sheet sheet = readXlsx(folder, parts);
    EXPECT_EQ(sheet.getColumn(0),
              (Sheet::Row{"1900-03-01T00:00:00.000", "1940-01-01T00:00:00.000",
                          "1944-05-11T00:00:00.000", "2024-03-31T00:00:00.000"}))
        << zone;
  }
  // Keeps the last zone of the loop from reaching tests that run later in the same process.
  unsetenv("TZ");
  tzset();
}

TEST(XlsxStyles, BackgroundsComeFromTheFillsBgColor) {
  XlsxParts parts;
  // The foreground is yellow in every solid fill, so a reader that took fgColor would be noticed.
  // The xf list deliberately mixes the order: formats 0 to 5 point to fills 0, 2, 3, 4, 1 and 30,
  // and only fills 0 to 4 exist.
  parts.styles =
      "<styleSheet><fills>"
      "<fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor "
      "rgb=\"FF00B050\"/></patternFill></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor "
      "indexed=\"10\"/></patternFill></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor "
      "indexed=\"64\"/></patternFill></fill>"
      "</fills><cellStyleXfs><xf/></cellStyleXfs><cellXfs>"
      "<xf numFmtId=\"0\" fillId=\"0\"/><xf numFmtId=\"0\" fillId=\"2\"/><xf numFmtId=\"0\" "
      "fillId=\"3\"/>"
      "<xf numFmtId=\"0\" fillId=\"4\"/><xf numFmtId=\"0\" fillId=\"1\"/><xf numFmtId=\"0\" "
      "fillId=\"30\"/>"
      "</cellXfs></styleSheet>";
  // A1 has no style at all, B1 to G1 use formats 0 to 5 in turn, and H1 asks for format 9 where
  // the list ends at 5. C1, for example, goes from format 1 to fill 2 and so to FF00B050.
  parts.sheetData =
      "<row r=\"1\"><c r=\"A1\"><v>0</v></c><c r=\"B1\" s=\"0\"><v>1</v></c><c r=\"C1\" "
      "s=\"1\"><v>2</v></c>"
      "<c r=\"D1\" s=\"2\"><v>3</v></c><c r=\"E1\" s=\"3\"><v>4</v></c><c r=\"F1\" "
      "s=\"4\"><v>5</v></c>"
      "<c r=\"G1\" s=\"5\"><v>6</v></c><c r=\"H1\" s=\"9\" t=\"str\"><v>x</v></c></row>";
  TempFolder folder;
  const Sheet sheet = readXlsx(folder, parts);
  // Must hold before the style row is indexed up to column 7 below.
  ASSERT_EQ(sheet.getColumnCount(), 8);
  EXPECT_EQ(sheet.style()[0][0].backgroundColor, "FFFFFFFF");
  EXPECT_EQ(sheet.style()[0][1].backgroundColor, "FFFFFFFF");
  EXPECT_EQ(sheet.style()[0][2].backgroundColor, "FF00B050");
  EXPECT_EQ(sheet.style()[0][3].backgroundColor, "FFFF0000");
  EXPECT_EQ(sheet.style()[0][4].backgroundColor, "FFFFFFFF");
  EXPECT_EQ(sheet.style()[0][5].backgroundColor, "gray125");   // a fill without colours
  EXPECT_EQ(sheet.style()[0][6].backgroundColor, "FF0066CC");  // beyond the fills: indexed 30
  EXPECT_EQ(sheet.style()[0][7], Style());  // a cell format beyond the cell styles
  // The styles part has no fonts, so black is the default here, also for H1 with its plain
  // Style().
  for (const Style& style : sheet.style()[0]) EXPECT_EQ(style.fontColor, "FF000000");
}

TEST(XlsxParts, TargetsFromTheArchiveRootAreFound) {
  XlsxParts parts;
  parts.sheetData = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
  parts.sharedStrings = "<si><t>gevonden</t></si>";
  ZipMembers members = xlsxMembers(parts);
  // Only the relationship targets change, not the member names in the archive, so
  // "/xl/worksheets/sheet1.xml" has to lead to the same member as the relative form did.
  for (auto& [name, content] : members) {
    if (name != "xl/_rels/workbook.xml.rels") continue;
    for (const std::string part : {"worksheets/sheet1.xml", "sharedStrings.xml"}) {
      const auto at = content.find("Target=\"" + part);
      // 8 is the length of `Target="`, so the prefix lands directly after the opening quote.
      content.insert(at + 8, "/xl/");
    }
  }
  TempFolder folder;
  const auto file = folder.file("absolute.xlsx");
  writeZip(file, members);
  // The text appears only if both targets resolve: the sheet supplies index 0 and the shared
  // strings supply the word.
  EXPECT_EQ(Spreadsheet(file).readSync().getFirstSheet().getCell(0, 0), "gevonden");
}

TEST(XlsxStyles, WithoutCellStyleXfsNoCellStylesAreRecorded) {
  XlsxParts parts;
  // The cell format points to fill 2, which does have a background colour. The missing style is
  // therefore due to the absent cellStyleXfs and not to an empty fill.
  parts.styles = stylesPart("", "<xf numFmtId=\"0\" fillId=\"2\"/>",
                            "<fill><patternFill patternType=\"none\"/></fill>"
                            "<fill><patternFill patternType=\"gray125\"/></fill>"
                            "<fill><patternFill><bgColor rgb=\"FF123456\"/></patternFill></fill>",
                            false);
  parts.sheetData = "<row r=\"1\"><c r=\"A1\" s=\"0\"><v>1</v></c></row>";
  const SpreadsheetDecoder decoder = decodeXlsx(parts);
  EXPECT_EQ(decoder.tables()[0].second.cellStyle(0, 0), nullptr);
}

}  // namespace
