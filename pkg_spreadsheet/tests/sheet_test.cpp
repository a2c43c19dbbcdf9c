/*
 * Checks Sheet on rows built in memory, without reading a workbook. The constructor brings its
 * rows into a normal form: special characters become entities, cells are trimmed, rows are padded
 * to one width, and blank columns and rows at the end are cut. The style grid and the index of row
 * and column keys follow from that form. The later tests change a sheet through setCell and the
 * insert and remove methods, and check that the form still holds and when the index is rebuilt.
 */
#include "pkg_spreadsheet/sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Rows = std::vector<Sheet::Row>;

TEST(SheetCells, SpecialCharactersBecomeEntitiesAndWhiteSpaceIsTrimmed) {
  // The bytes are written out in UTF-8 and joined to the other text at run time. Inside one
  // literal, a following letter a would be read as a further digit of the hex escape.
  const std::string softHyphen = "\xC2\xAD";
  const std::string noBreakSpace = "\xC2\xA0";
  const std::string byteOrderMark = "\xEF\xBB\xBF";
  // The expected texts fix the order of steps: entities first, then trimming, then the removal of
  // one leading soft hyphen. A blank, a soft hyphen and a give a, but a soft hyphen, a blank and a
  // keep the blank. A carriage return followed by a line feed counts as one break, the reverse
  // order as two.
  struct Case {
    std::string cell;
    std::string expected;
  } cases[] = {
      {"a\r\nb", "a&crlf;b"},
      {"a\nb", "a&hrt;b"},
      {"a\rb", "a&srt;b"},
      {"a\tb", "a&tab;b"},
      {"a\n\rb", "a&hrt;&srt;b"},
      {"  a b  ", "a b"},
      {noBreakSpace + "a" + byteOrderMark, "a"},
      {byteOrderMark + "kop", "kop"},
      {"\n", "&hrt;"},  // line breaks become text before trimming
      {softHyphen + "a", "a"},
      {softHyphen + softHyphen + "a", softHyphen + "a"},
      {" " + softHyphen + "a", "a"},
      {softHyphen + " a", " a"},           // not trimmed again
      {"\xE2\x80\x83x\xE3\x80\x80", "x"},  // em space and ideographic space
  };
  for (const Case& c : cases) {
    // The filled second column keeps the row from being cut, whatever the first cell turns into.
    const Sheet sheet("s", Rows{{c.cell, "end"}});
    EXPECT_EQ(sheet.getCell(0, 0), c.expected) << c.cell;
  }
}

TEST(SheetShape, RowsArePaddedThenTrailingEmptyColumnsAndRowsCut) {
  // In the first case the rows have 3 and 1 cells and are padded to 3. The third column is then
  // blank in both rows and is cut, which leaves 2 columns and a padded blank behind c. A sheet
  // without any filled cell is not cut at all; its cells are just trimmed.
  struct Case {
    const char* name;
    Rows rows;
    Rows expected;
  } cases[] = {
      {"pad then cut", Rows{{"a", "b", ""}, {"c"}}, Rows{{"a", "b"}, {"c", ""}}},
      {"trailing rows", Rows{{"a"}, {""}, {" "}, {}}, Rows{{"a"}}},
      {"inner empty row stays", Rows{{"a"}, {""}, {"b"}}, Rows{{"a"}, {""}, {"b"}}},
      {"all empty keeps everything", Rows{{"", ""}, {"", " "}}, Rows{{"", ""}, {"", ""}}},
      {"no rows", Rows{}, Rows{}},
      {"column of white space", Rows{{"a", "  "}, {"b", "\xC2\xA0"}}, Rows{{"a"}, {"b"}}},
  };
  for (const Case& c : cases) {
    const Sheet sheet("s", c.rows);
    EXPECT_EQ(sheet.data(), c.expected) << c.name;
    // The loop below indexes the style grid by data row, so the row counts have to agree first.
    ASSERT_EQ(sheet.style().size(), sheet.data().size()) << c.name;
    for (std::size_t row = 0; row < sheet.data().size(); ++row) {
      EXPECT_EQ(sheet.style()[row].size(), sheet.data()[row].size()) << c.name;
    }
  }
}

TEST(SheetAddress, KeysResolveToTheLastRowAndBadAddressesNameTheArgument) {
  // Two rows share the key x, and the later one wins: the lookup gives row 2 and the value 2.
  // Column keys come from row 0, so h1 stands for column 1.
  Sheet sheet("s", Rows{{"key", "h1"}, {"x", "1"}, {"x", "2"}});
  EXPECT_EQ(sheet.getCell("x", 1), "2");
  EXPECT_EQ(sheet.index().columnKeys.find("h1"), 1);
  // An unknown key resolves to -1. The message shows both the argument as given and the index it
  // led to.
  try {
    sheet.getCell("missing", 0);
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Invalid row: missing (resolved to -1)");
  }
  try {
    sheet.getCell(1, 5);
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Invalid column: 5 (resolved to 5)");
  }
  try {
    sheet.setCell(7, 0, "v");
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Invalid row: 7 (resolved to 7)");
  }
  // Whole rows and columns are more lenient than cells. An unknown key or -1 gives a blank row of
  // the sheet's width, or an empty column, while an index past the end still throws.
  EXPECT_EQ(sheet.getRow("missing"), (Sheet::Row{"", ""}));
  EXPECT_EQ(sheet.getRow(-1), (Sheet::Row{"", ""}));
  EXPECT_THROW(sheet.getRow(3), std::out_of_range);
  EXPECT_TRUE(sheet.getColumn(-1).empty());
  EXPECT_EQ(sheet.getColumn(1), (Sheet::Row{"h1", "1", "2"}));
  EXPECT_THROW(sheet.getColumn(2), std::out_of_range);
}

TEST(SheetSetCell, RebuildsTheIndexOnlyFromRowZeroOrColumnZero) {
  Sheet sheet("s", Rows{{"k", "h"}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
  // A text set later goes through the same steps as in the constructor: the tab becomes an entity
  // and the blank at the end goes.
  sheet.setCell(3, 1, "x\ty ");
  EXPECT_EQ(sheet.getCell(3, 1), "x&tab;y");

  // Column 0 holds the row keys, so this write has to drop the old key c as well as add the new
  // one.
  sheet.setCell(3, 0, "renamed");
  EXPECT_FALSE(sheet.index().rowKeys.contains("c"));
  EXPECT_EQ(sheet.index().rowKeys.find("renamed"), 3);

  sheet.setCell(0, 1, "header");
  EXPECT_EQ(sheet.index().columnKeys.find("header"), 1);

  // A change away from row 0 and column 0 leaves the index as it was, even when stale.
  sheet.setIndexCallbacks([](const Sheet& s) {
    IndexMap keys;
    keys.set(s.getCell(1, 1), 1);
    return keys;
  });
  // The callback took its key from cell (1, 1) while that still held 1. This write touches neither
  // row 0 nor column 0, so the callback is not run again and the old key remains.
  sheet.setCell(1, 1, "changed");
  EXPECT_TRUE(sheet.index().rowKeys.contains("1"));
  EXPECT_FALSE(sheet.index().rowKeys.contains("changed"));
}

TEST(SheetSetCell, EmptyingTheOnlyValueOfTheLastColumnRemovesIt) {
  Sheet sheet("s", Rows{{"a", "b"}, {"c", ""}});
  // Once b is gone, column 1 is blank in both rows and is cut, just as at construction.
  sheet.setCell(0, 1, "");
  EXPECT_EQ(sheet.getColumnCount(), 1);
}

TEST(SheetRows, InsertAndRemoveKeepTheSheetNormalised) {
  Sheet sheet("s", Rows{{"@path", "x"}, {"@vokId", "h"}, {"1", "2"}});
  // The short row is padded to two cells and its line feed becomes an entity.
  sheet.doInsertRowAt(2, {"a\nb"});
  EXPECT_EQ(sheet.getRow(2), (Sheet::Row{"a&hrt;b", ""}));
  EXPECT_EQ(sheet.doRemoveRowAt(2), (Sheet::Row{"a&hrt;b", ""}));
  EXPECT_EQ(sheet.getRowCount(), 3);

  sheet.doInsertRowAt(3, {});  // an empty row behind the last one does not last
  EXPECT_EQ(sheet.getRowCount(), 3);

  try {
    // Inserting at the row count is allowed and appends, as the call with index 3 above shows; 5
    // lies beyond that. Removing needs an existing row, so 3 is already too far there.
    sheet.doInsertRowAt(5, {"x"});
    FAIL();
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Invalid row index: 5 (resolved to 5)");
  }
  EXPECT_THROW(sheet.doRemoveRowAt(3), std::out_of_range);

  sheet.doInsertColumnAt(1);
  EXPECT_EQ(sheet.getRow(0), (Sheet::Row{"@path", "", "x"}));
  sheet.doInsertColumnAt(3);  // behind the last column: cut again
  EXPECT_EQ(sheet.getColumnCount(), 3);

  // Removing rows by condition rebuilds the index too, so the key of the removed row is gone.
  sheet.doRemoveRowsWhere([](const Sheet::Row& row) { return row[0] == "1"; });
  EXPECT_EQ(sheet.getRowCount(), 2);
  EXPECT_FALSE(sheet.index().rowKeys.contains("1"));
}

TEST(SheetRows, InsertingAColumnPutsTheDefaultIndexersBack) {
  Sheet sheet("s", Rows{{"a", "b"}, {"c", "d"}});
  sheet.setIndexCallbacks([](const Sheet&) {
    IndexMap keys;
    keys.set("own", 0);
    return keys;
  });
  EXPECT_TRUE(sheet.index().rowKeys.contains("own"));
  // Moving the columns drops the caller's own callback, and the keys are again taken from the
  // cells.
  sheet.doInsertColumnAt(0);
  EXPECT_FALSE(sheet.index().rowKeys.contains("own"));
  EXPECT_EQ(sheet.getRow(0), (Sheet::Row{"", "a", "b"}));
}

TEST(SheetText, RowsJoinedByTabsEachEndingInNewline) {
  // The last row ends in a newline as well, while a sheet without rows gives an empty text.
  EXPECT_EQ(Sheet("s", Rows{{"a", "b"}, {"c", "d"}}).toString(), "a\tb\nc\td\n");
  EXPECT_EQ(Sheet("s").toString(), "");
}

TEST(SheetBuiltIns, FromCellsAndZero) {
  // Cells passed in this way get the same normal form as in the constructor, with default styles
  // and no file behind them.
  const Sheet optimized = Sheet::fromCells(Rows{{"a\nb", "c"}});
  EXPECT_EQ(optimized.name(), "optimized");
  EXPECT_FALSE(optimized.parentFile());
  EXPECT_EQ(optimized.getCell(0, 0), "a&hrt;b");
  EXPECT_EQ(optimized.style()[0][1], Style());

  EXPECT_EQ(Sheet::zero().name(), "nothing");
  EXPECT_TRUE(Sheet::zero().isEmpty());
}

TEST(SheetStyle, TextForm) {
  EXPECT_EQ(Style().toString(),
            "Style(align=left, fontColor=FF000000, backgroundColor=FFFFFFFF, bold=false, "
            "italic=false)");
}

}  // namespace
