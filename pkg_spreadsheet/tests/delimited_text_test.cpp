/*
 * Pins down how delimited text becomes rows and sheets, from the splitter up to whole files. The
 * first tests call the `CSV` configurations directly with strings; the later ones write bytes to a
 * temporary folder and read them through `Spreadsheet`, which adds the choice of separator, the
 * decoding and the padding of rows. The last test covers which file extensions are accepted at
 * all.
 */
#include <gtest/gtest.h>

#include "pkg_spreadsheet/csv.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "test_files.h"

namespace {

using Fields = std::vector<std::string>;
using Rows = std::vector<Sheet::Row>;

TEST(CsvFields, SplittingOneTextFollowsTheFieldRules) {
  struct Case {
    std::string text;
    Fields fields;
    bool complete;
  } cases[] = {
      {"", {}, true},
      {"a,b", {"a", "b"}, true},
      {"a,b,", {"a", "b"}, true},  // a trailing separator opens no field
      {",a", {"", "a"}, true},
      {"a,,b", {"a", "", "b"}, true},
      {",", {""}, true},
      {"\"a,b\",c", {"a,b", "c"}, true},
      {"\"a\"\"b\"", {"a\"b"}, true},  // a doubled quote reads as one quote
      {"\"\"", {""}, true},
      {"\"\"\"\"", {"\""}, true},
      {"\"open,", {}, false},
      {"\"a\"b,c", {}, false},  // a closing quote must stand before a separator
  };
  // The fields are compared only for complete rows, so the empty lists beside `false` in the table
  // make no claim. In the case of four quotes, the outer two enclose the field and the inner two
  // read as one.
  for (const Case& c : cases) {
    const CSV::SplitRow split = CSV::comma.parseIncompleteRow(c.text);
    EXPECT_EQ(split.complete, c.complete) << c.text;
    if (c.complete) {
      EXPECT_EQ(split.fields, c.fields) << c.text;
    }
  }
  // A quote in the middle of an unquoted field is an error at once, not an incomplete row, since
  // no following line could repair it.
  EXPECT_THROW(CSV::comma.parseIncompleteRow("ab\"c,d"), CsvFormatException);
  // The tab configuration has no quoting in effect.
  EXPECT_EQ(CSV::tab.parseIncompleteRow("5\" disk\t\"x\"").fields, (Fields{"5\" disk", "\"x\""}));
}

TEST(CsvLines, QuotedFieldsSpanLinesOnlyWhenMultiLine) {
  // The first line ends inside quotes, so the second is joined to it with "\r\n" before the row is
  // split.
  EXPECT_EQ(CSV::comma.parseLines({"\"a", "b\",c", "d"}), (Rows{{"a\r\nb", "c"}, {"d"}}));
  try {
    CSV::semicolon.parseLines({"\"a", "b\";c"});
    // Without this the test would pass silently if nothing were thrown.
    FAIL();
  } catch (const CsvFormatException& error) {
    EXPECT_STREQ(error.what(), "Invalid row!");
  }
  try {
    // The open quote takes in "y" as well, so the failure shows only when the lines run out.
    CSV::comma.parseLines({"x", "\"never closed", "y"});
    FAIL();
  } catch (const CsvFormatException& error) {
    EXPECT_STREQ(error.what(), "incomplete or invalid last row");
  }
}

// Goes through a real file because the extension in `name` takes part in choosing the separator.
Sheet readDelimited(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  return Spreadsheet(folder.write(name, bytes)).readSync().getFirstSheet();
}

TEST(DelimitedFiles, SeparatorFallbackAndLineEnds) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    Rows expected;
  } cases[] = {
      {"comma", "a.csv", "a,b\r\nc,d\r\n", Rows{{"a", "b"}, {"c", "d"}}},
      {"semicolon", "a.csv", "a;b\nc;d", Rows{{"a", "b"}, {"c", "d"}}},
      {"decimal comma keeps comma split", "a.csv", "a;1,5\nc;d", Rows{{"a;1", "5"}, {"c;d", ""}}},
      {"tab fallback", "a.csv", "a\tb\rc\td\r", Rows{{"a", "b"}, {"c", "d"}}},
      {"one field each", "a.csv", "a\nb\n", Rows{{"a"}, {"b"}}},
      {"empty first line keeps comma", "a.csv", "\na;b,c", Rows{{"", ""}, {"a;b", "c"}}},
      {"tsv never falls back", "a.tsv", "a,b\t\"c\"\n", Rows{{"a,b", "\"c\""}}},
      {"tsv in capitals", "a.TSV", "x\ty", Rows{{"x", "y"}}},
      {"quoted field over two lines", "a.csv", "\"a\nb\",c\nd,e\n",
       Rows{{"a&crlf;b", "c"}, {"d", "e"}}},
      {"doubled quotes", "a.csv", "\"say \"\"hi\"\"\",x", Rows{{"say \"hi\"", "x"}}},
      {"Latin-1 fallback", "a.csv", "caf\xE9;\xFC\n", Rows{{"caf\xC3\xA9", "\xC3\xBC"}}},
      {"UTF-8 kept", "a.csv", "caf\xC3\xA9;x\n", Rows{{"caf\xC3\xA9", "x"}}},
  };
  // In the decimal comma case the first line already splits at its comma into "a;1" and "5", so
  // the semicolon is not tried, and "c;d" is padded with an empty field to the same width. In the
  // quoted case the file holds a plain "\n", yet the cell shows the mark for CR LF. Byte E9 is not
  // valid UTF-8 there, so it is read as Latin-1 and becomes C3 A9.
  for (const Case& c : cases) {
    const Sheet sheet = readDelimited(folder, c.file, c.bytes);
    EXPECT_EQ(sheet.name(), "Sheet1") << c.name;
    EXPECT_EQ(sheet.data(), c.expected) << c.name;
  }
}

TEST(DelimitedFiles, FailuresOfTheSplitEndTheRead) {
  TempFolder folder;
  // A semicolon file with quoted first fields stays incomplete under the comma split.
  EXPECT_THROW(readDelimited(folder, "q.csv", "\"a\";b\n\"c\";d\n"), CsvFormatException);
  EXPECT_THROW(readDelimited(folder, "r.csv", "a,b\"c,d\n"), CsvFormatException);
  // Construction looks at the extension and not at the disk, so a missing file is reported by the
  // read, which leaves the spreadsheet empty.
  Spreadsheet missing(folder.file("missing.csv"));
  EXPECT_THROW(missing.readSync(), std::system_error);
  EXPECT_TRUE(missing.isEmpty());
}

TEST(DelimitedFiles, AnEmptyFileGivesOneEmptySheet) {
  TempFolder folder;
  Spreadsheet spreadsheet(folder.write("empty.csv", ""));
  spreadsheet.readSync();
  EXPECT_EQ(spreadsheet.getSheets(), (std::vector<std::string>{"Sheet1"}));
  EXPECT_EQ(spreadsheet.getFirstSheet().name(), "Sheet1");
  EXPECT_TRUE(spreadsheet.getFirstSheet().isEmpty());
  EXPECT_EQ(spreadsheet.getFirstSheet().parentFile(), folder.file("empty.csv"));
  // Asking for an unknown name gives a sheet bearing that name without adding it to the
  // spreadsheet, as the count below confirms.
  EXPECT_EQ(spreadsheet.getSheet("other").name(), "other");
  EXPECT_EQ(spreadsheet.getSheets().size(), 1u);
}

// None of these paths needs to exist, as the constructor judges the name alone. Case is ignored:
// "list.PDF" is refused as '.pdf' and "LIST.XLSX" is accepted. The list is compared in order, so
// reordering the extensions fails the test.
TEST(SpreadsheetFormats, ExtensionsDecideAndOthersAreRefused) {
  EXPECT_EQ(Spreadsheet::getSupportedFileExtensions(),
            (std::vector<std::string>{"xlsx", "xlsm", "ods", "csv", "tsv"}));
  struct Case {
    const char* file;
    const char* message;
  } refused[] = {
      {"list.xls", "Unhandled format '.xls'."},
      {"list", "Unhandled format '.'."},
      {"list.PDF", "Unhandled format '.pdf'."},
  };
  for (const Case& c : refused) {
    try {
      Spreadsheet spreadsheet{std::filesystem::path(c.file)};
      FAIL() << c.file;
    } catch (const UnhandledFormatException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  EXPECT_NO_THROW(Spreadsheet(std::filesystem::path("LIST.XLSX")));
  // Before any read there is no sheet, and a placeholder with this name is returned.
  EXPECT_TRUE(Spreadsheet(std::filesystem::path("a.ods")).getFirstSheet().name() == "nothing");
}

}  // namespace
