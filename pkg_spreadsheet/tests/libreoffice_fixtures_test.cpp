/*
 * Reads workbooks saved by LibreOffice and checks that the xlsx and ods readers agree with each
 * other and with the csv reader. Each test loads fixtures through `read` and compares whole
 * sheets, so a shifted, lost or extra cell shows up as well as a wrong value. Where the formats
 * differ, in line breaks and fill colours, the expected difference is spelled out.
 */
#include <gtest/gtest.h>

#include "pkg_spreadsheet/spreadsheet.h"
#include "test_files.h"

namespace {

// `FIXTURE_DIR` has to be defined by the build.
const std::filesystem::path kFixtures = FIXTURE_DIR;

Spreadsheet read(const std::string& name) {
  Spreadsheet spreadsheet(kFixtures / name);
  spreadsheet.readSync();
  return spreadsheet;
}

TEST(LibreOfficeWorkbooks, ReadTheSameAsTheCsvTheyWereMadeFrom) {
  const Sheet csv = read("distribution.csv").getFirstSheet();
  // Stops the test here on a wrong row count, before a row is fetched by index.
  ASSERT_EQ(csv.getRowCount(), 5);
  EXPECT_EQ(csv.getRow(1),
            (Sheet::Row{"1001", "Caf\xC3\xA9 de Hoek", "12", "2.5", "Tekst met \"quotes\""}));
  for (const char* workbook : {"distribution.xlsx", "distribution.ods"}) {
    const Spreadsheet spreadsheet = read(workbook);
    EXPECT_EQ(spreadsheet.getSheets(), (std::vector<std::string>{"distribution"})) << workbook;
    Sheet sheet = spreadsheet.getFirstSheet();
    // A line break inside a quoted csv field always reaches the cell as CR LF;
    // the workbooks hold a plain LF.
    EXPECT_EQ(sheet.getCell(3, 4), "regel een&hrt;regel twee") << workbook;
    // Changes a local copy so that the one known difference is gone and all remaining cells can be
    // compared at once.
    sheet.setCell(3, 4, "regel een\r\nregel twee");
    EXPECT_EQ(sheet.data(), csv.data()) << workbook;
  }
}

TEST(LibreOfficeWorkbooks, DatesTimesColoursAndRepeatsOfBothFormats) {
  const Sheet::Row header = {"Filiaal", "Datum", "Tijd", "Aantal", "Tekst"};
  const Sheet::Row first = {"1001", "2023-03-15T00:00:00.000", "08:05:30", "2.5",
                            "twee  spaties&hrt;tweede regel"};
  // The equal neighbours "7" and "7" must come out as two cells, and the double space in the row
  // above must survive.
  const Sheet::Row second = {"1002", "1999-12-31T00:00:00.000", "13:00:00", "7", "7"};
  struct Case {
    const char* file;
    const char* filled;  // the background read for the yellow cell
  } cases[] = {
      // The xlsx reader takes a fill's bgColor; LibreOffice keeps the visible
      // colour in fgColor and writes its own bgColor beside it.
      {"styled.xlsx", "FFFFFF00"},
      {"styled.ods", "FFFFCC00"},
  };
  for (const Case& c : cases) {
    const Spreadsheet spreadsheet = read(c.file);
    EXPECT_EQ(spreadsheet.getSheets(), (std::vector<std::string>{"Verdeling", "Tweede"})) << c.file;
    const Sheet sheet = spreadsheet.getSheet("Verdeling");
    EXPECT_EQ(sheet.data(), (std::vector<Sheet::Row>{header, first, second})) << c.file;
    EXPECT_EQ(sheet.style()[1][3].backgroundColor, c.filled) << c.file;
    // The time cell beside the filled one must keep the default style, so a fill that leaks to its
    // neighbour is caught.
    EXPECT_EQ(sheet.style()[1][2], Style()) << c.file;
    EXPECT_EQ(spreadsheet.getSheet("Tweede").data(), (std::vector<Sheet::Row>{{"alleen"}}));
  }
}

TEST(LibreOfficeWorkbooks, MacroWorkbooksHaveTheSameLayout) {
  const TempFolder folder;
  const std::filesystem::path copy = folder.file("libreoffice-fixture-copy.XLSM");
  // The bytes stay those of the xlsx file and only the extension changes, in capitals to test case
  // as well. `copy_file` throws if the target already exists.
  std::filesystem::copy_file(kFixtures / "styled.xlsx", copy);
  Spreadsheet spreadsheet(copy);
  spreadsheet.readSync();
  EXPECT_EQ(spreadsheet.getSheet("Verdeling").data(), read("styled.xlsx").getFirstSheet().data());
}

}  // namespace
