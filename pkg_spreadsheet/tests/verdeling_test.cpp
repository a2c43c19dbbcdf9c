/*
 * Checks how VerdelingExtension reads and validates distribution lists. A list has optional meta
 * rows, a path row, a header row and then data rows; annotations starting with @ mark the special
 * columns. The first tests look up those columns and the settings written behind the path and file
 * annotations. The validation tests mostly go through validate, which writes tab-separated text to
 * a file, reads it as a sheet and collects the reported lines. These are compared in full and in
 * order, so wording, order and counts are all part of what is fixed here.
 */
#include <gtest/gtest.h>

#include "pkg_core/file_extension.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/verdeling_extension.h"
#include "test_files.h"

namespace {

using Rows = std::vector<Sheet::Row>;
namespace V = VerdelingExtension;

// A list with two meta rows, shop columns left of the first column and the
// file, top-sheet and print-file columns from it on.
Sheet annotatedList(const std::string& path, const std::string& file) {
  // Row 2 is the path row, row 3 the header row and row 4 the single data row. The path and file
  // annotations share column 3, which makes that the first column. The rows differ in length on
  // purpose, as Sheet pads them. The @merge column has neither a path nor an amount.
  return Sheet("Sheet1", Rows{{"@meta+klant", "Tovik"},
                              {"", "@meta+week", "12"},
                              {"", "", "", path, "", "bron", "bron"},
                              {"@vokId", "@vokLink", "@vokDescription", file, "@topvel",
                               "flyer_A5.final.pdf", "poster_A3.pdf", "@merge"},
                              {"1001", "L1", "Centrum", "s1", "t1.pdf", "1", "2"}});
}

TEST(VerdelingAnnotations, ColumnsAreFoundFromTheFirstColumnOrLeftOfIt) {
  const Sheet sheet = annotatedList("@path+druk", "@file+DZ");
  EXPECT_EQ(V::getMetaCount(sheet), 2);
  // Two meta rows, the path row and the header row come before the data, hence 4.
  EXPECT_EQ(V::findFirstDataRowIndex(sheet), 4);
  EXPECT_EQ(V::findFirstColumnIndex(sheet), 3);
  EXPECT_EQ(V::findPathAnnotationColumnIndex(sheet), 3);
  EXPECT_EQ(V::findFileAnnotationColumnIndex(sheet), 3);
  EXPECT_EQ(V::findVokIdAnnotationColumnIndex(sheet), 0);
  EXPECT_EQ(V::findVokLinkAnnotationColumnIndex(sheet), 1);
  EXPECT_EQ(V::findVokDescriptionAnnotationColumnIndex(sheet), 2);
  // An annotation that is not in the list answers -1 and does not throw.
  EXPECT_EQ(V::findOptimizedAnnotationColumnIndex(sheet), -1);
  EXPECT_EQ(V::findTopvelAnnotationColumnIndex(sheet), 4);
  // The @topvel column 4 and the @merge column 7 lie in the same range but are not print files.
  EXPECT_EQ(V::findFileColumnIndexes(sheet), (std::vector<int>{5, 6}));
  // File names are split at underscores and dots, and the words are sorted without duplicates,
  // capitals before small letters. Thus flyer_A5.final.pdf adds flyer, A5, final and pdf, and the
  // pdf of the poster adds nothing new.
  EXPECT_EQ(V::getExtraMetadata(sheet),
            (std::vector<std::string>{"A3", "A5", "final", "flyer", "pdf", "poster"}));

  // Letter case counts, and shop annotations count only left of the first column.
  const Sheet other("s", Rows{{"@path"}, {"@VokId", "@Topvel", "@vokId"}});
  // The path annotation stands in column 0, so no column lies left of it. The @vokId in column 2
  // therefore does not count, and @VokId differs in letter case.
  EXPECT_EQ(V::findVokIdAnnotationColumnIndex(other), -1);
  EXPECT_EQ(V::findTopvelAnnotationColumnIndex(other), -1);
  // Without print files the result is a list holding one empty text, not an empty list.
  EXPECT_EQ(V::getExtraMetadata(other), (std::vector<std::string>{""}));
}

TEST(VerdelingAnnotations, OutputFolderAndPageFormatFromThePathAnnotation) {
  TempFolder folder;
  // The list file can be empty, since the sheets below are built by hand and use just its path.
  const auto listFile = folder.write("week12_verdeling.tsv", "");
  const std::string listFolder = listFile.parent_path().string();
  // A relative folder is appended to the folder of the list, while an absolute one stands as it
  // is. The output string keeps the text of the annotation, and falls back to the list's folder
  // when there is none. A size is found between underscores or at the end, and the capital X in
  // 210 X 297 becomes a small one.
  struct Case {
    std::string path;
    std::string output;
    std::string outputString;
    std::string formaat;
  } cases[] = {
      {"@path", listFolder, listFolder, ""},
      // Without a size or a "_", the whole folder text stands as the format.
      {"@path+druk/A4", listFolder + "/druk/A4", "druk/A4", "druk/A4"},
      {"@path+/srv/out", "/srv/out", "/srv/out", "/srv/out"},
      {"@path+flyers_210 X 297_dz", listFolder + "/flyers_210 X 297_dz", "flyers_210 X 297_dz",
       "210 x 297"},
      {"@path+druk_A5_x", listFolder + "/druk_A5_x", "druk_A5_x", "A5"},
      {"@path+druk_A5", listFolder + "/druk_A5", "druk_A5", "A5"},
  };
  for (const Case& c : cases) {
    // The third argument gives the sheet its parent file, from which the base folder is taken.
    const Sheet sheet("Sheet1", Rows{{c.path, "x"}, {"@file", "a.pdf"}}, listFile);
    EXPECT_EQ(V::getOutput(sheet).path(), c.output) << c.path;
    EXPECT_EQ(V::getOutputString(sheet), c.outputString) << c.path;
    EXPECT_EQ(V::getFormaat(sheet), c.formaat) << c.path;
  }
  // A sheet without a parent file uses the current folder as its base.
  const Sheet inMemory("Sheet1", Rows{{"@path+druk"}, {"@file"}});
  EXPECT_EQ(V::getOutput(inMemory).path(), "./druk");
  EXPECT_EQ(V::getOutputString(Sheet("s", Rows{{"@path"}, {"@file"}})), ".");
}

TEST(VerdelingAnnotations, SidesAndProductionFromTheFileAnnotation) {
  // The words behind the file annotation are separated by plus signs. DZ alone stands for dzab,
  // and no side at all for ez. Sides are accepted in capitals and small letters, but the
  // production is not: Offset gives unknown, although the word itself is still returned as
  // written.
  struct Case {
    std::string file;
    MediaSides sides;
    MediaProduction production;
    std::string word;
  } cases[] = {
      {"@file", MediaSides::ez, MediaProduction::unknown, ""},
      {"@file+DZ", MediaSides::dzab, MediaProduction::unknown, ""},
      {"@file+DZBL+offset", MediaSides::dzbl, MediaProduction::offset, "offset"},
      {"@file+dzzb+digitaal", MediaSides::dzzb, MediaProduction::digitaal, "digitaal"},
      {"@file+EZ+Offset", MediaSides::ez, MediaProduction::unknown, "Offset"},
  };
  for (const Case& c : cases) {
    const Sheet sheet = annotatedList("@path", c.file);
    EXPECT_EQ(V::getMediaSides(sheet), c.sides) << c.file;
    EXPECT_EQ(V::getMediaProduction(sheet), c.production) << c.file;
    EXPECT_EQ(V::getMediaProductionString(sheet), c.word) << c.file;
  }
}

TEST(VerdelingAnnotations, MissingAnnotationsNameTheList) {
  // This sheet comes from no file, so the exception has no path to name and shows two dashes in
  // its place.
  const Sheet noAnnotations("Sheet1", Rows{{"x", "y"}, {"a", "b"}});
  try {
    V::getOutput(noAnnotations);
    FAIL();
  } catch (const NoPathAnnotationException& error) {
    EXPECT_EQ(error.message(), "--");
    EXPECT_STREQ(error.what(), "NoPathAnnotationException: message=--");
  }
  TempFolder folder;
  // The path annotation is present here and the file annotation is not, so it is the second lookup
  // that fails. The sheet was read from disk, and the message is the resolved path of that file.
  const auto file = folder.write("a_verdeling.tsv", "@path\tx\n@vokId\ty\n");
  const Sheet sheet = Spreadsheet(file).readSync().getFirstSheet();
  try {
    V::getMediaSides(sheet);
    FAIL();
  } catch (const NoFileAnnotationException& error) {
    EXPECT_EQ(error.message(), FileExtension::resolvedPath(File(file.string())));
  }
}

// Returns the reported lines in order. A caller that also wants the verdict passes result; with a
// null pointer the verdict is dropped.
std::vector<std::string> validate(const std::string& tsv, bool* result = nullptr) {
  TempFolder folder;
  const Sheet sheet =
      Spreadsheet(folder.write("w12_verdeling.tsv", tsv)).readSync().getFirstSheet();
  std::vector<std::string> lines;
  const bool clean =
      V::doValidateVerdeling(sheet, [&](const std::string& line) { lines.push_back(line); });
  if (result != nullptr) *result = clean;
  return lines;
}

TEST(VerdelingValidation, ACleanListGivesOnlyTheSummary) {
  // Starts as the opposite of the expected answer, so the test fails if the verdict is not set.
  bool clean = false;
  // The path bron#L2 restricts the last column to the shop with link L2. The list passes because
  // L1 has 0 there, and because no id, link, stack or top sheet occurs twice.
  const auto lines = validate(
      "\t\t@path+druk\t\tbron\tbron#L2\n"
      "@vokId\t@vokLink\t@file+DZBL+offset\t@topvel\tflyer.pdf\tposter.pdf\n"
      "1001\tL1\tstack_1001\ttop_1001.pdf\t10\t0\n"
      "1002\tL2\tstack_1002\ttop_1002.pdf\t5\t1\n",
      &clean);
  EXPECT_TRUE(clean);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Validate distribution: 0 errors, 0 warnings: Sheet1"}));
}

TEST(VerdelingValidation, EveryKindOfFindingHasItsLine) {
  bool clean = true;
  // Shop L1 has 4 in column G, which is restricted to L2 and L3. Shop L2 gets a.pdf from both E
  // and F. The row numbered 4, counted from zero, has no copies at all and gives the warning. Four
  // columns with repeated values bring the errors to 6. The line with a dot appears when there are
  // errors, not for warnings alone.
  const auto lines = validate(
      "\t\t@path\t\tbron\tbron\tbron#L2#L3\n"
      "@vokId\t@vokLink\t@file\t@topvel\ta.pdf\ta.pdf\tb.pdf\n"
      "1001\tL1\ts1\tt1\t0\t0\t4\n"
      "1002\tL2\ts2\tt2\t3\t2\t1\n"
      "1002\tL3\ts2\tt2\t0\t\t0\n"
      "1004\tL3\ts5\t\t1\t0\t0\n",
      &clean);
  EXPECT_FALSE(clean);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Sheet1: Error: cell has value 4, but should be zero: 1001, L1, "
                       "bron#L2#L3, b.pdf, [G]",
                       "Sheet1: Error: more than one amount from different columns: 1002, bron, "
                       "a.pdf, [3, 2], [E, F]",
                       "Sheet1: Warning: row 4 contains only a topvel: 1002, L3",
                       "Sheet1: Error: duplicate items in @vokId column ({1002})",
                       "Sheet1: Error: duplicate items in @vokLink column ({L3})",
                       "Sheet1: Error: duplicate items in @topvel column ({t2})",
                       "Sheet1: Error: duplicate items in @file column ({s2})",
                       ".",
                       "Validate distribution: 6 errors, 1 warning: Sheet1",
                   }));
}

// In the first list columns B, C and D all carry a.pdf, so their amounts 1, 2 and 3 end up in one
// line. In the third list 0.5 does not amount to a whole copy, so the row counts as having none
// and is warned about. Nothing stands around the comma in that warning because the row has neither
// an id nor a link.
TEST(VerdelingValidation, EdgesOfTheChecks) {
  // Three filled columns of one file: one line for the file.
  EXPECT_EQ(validate("@path\tx\tx\tx\n"
                     "@file\ta.pdf\ta.pdf\ta.pdf\n"
                     "s1\t1\t2\t3\n"),
            (std::vector<std::string>{
                "Sheet1: Error: more than one amount from different columns: s1, x, a.pdf, "
                "[1, 2, 3], [B, C, D]",
                ".", "Validate distribution: 1 error, 0 warnings: Sheet1"}));
  // A link column present but empty in two rows: a warning text counted as an error;
  // a row with an empty link is never told to be zero.
  EXPECT_EQ(validate("\t@path\tbron#L9\n"
                     "@vokLink\t@file\ta.pdf\n"
                     "\ts1\t2\n"
                     "\ts2\t3\n"),
            (std::vector<std::string>{
                "Sheet1: Warning: @vokLink column present, but no data in the column", ".",
                "Validate distribution: 1 error, 0 warnings: Sheet1"}));
  // A single empty link gives nothing; amounts written with decimals or units count.
  EXPECT_EQ(validate("\t@path\tx\n"
                     "@vokLink\t@file\ta.pdf\n"
                     "\ts1\t0.5\n"),
            (std::vector<std::string>{"Sheet1: Warning: row 2 contains only a topvel: , ",
                                      "Validate distribution: 0 errors, 1 warning: Sheet1"}));
  // A header row without data rows.
  EXPECT_EQ(validate("@path\tx\n@file\ta.pdf\n"),
            (std::vector<std::string>{"Validate distribution: 0 errors, 0 warnings: Sheet1"}));
}

// Amounts are bounded by what a print run can be; a larger one is an error
// that names its cell, and it never wraps a row's sum.
TEST(VerdelingValidation, AmountsBeyondAPrintRunAreErrorsNamingTheCell) {
  // The cells text completes the first data row from column E on. It may hold a line break and a
  // whole second row, as the case with 5G does. The suffix E stands for 10^18, so two cells of 6E
  // make 12 * 10^18, more than the 9.2 * 10^18 a signed 64-bit number can hold. The bound applies
  // to a single cell: two columns of exactly 1000000000 pass, and 1000000001 in one of them does
  // not.
  struct Case {
    std::string cells;
    std::vector<std::string> lines;
  } cases[] = {
      // Two byte-unit amounts of 6 * 10^18 wrapped the row's sum negative.
      {"6E\t6E",
       {"Sheet1: Error: cell has value 6E, more than a print run can have (1000000000 copies): "
        "1001, L1, x, a.pdf, [E]",
        "Sheet1: Error: cell has value 6E, more than a print run can have (1000000000 copies): "
        "1001, L1, x, b.pdf, [F]",
        ".", "Validate distribution: 2 errors, 0 warnings: Sheet1"}},
      // 8E and -8E would sum to 0 and made the row look like a top sheet only.
      {"8E\t-8E",
       {"Sheet1: Error: cell has value 8E, more than a print run can have (1000000000 copies): "
        "1001, L1, x, a.pdf, [E]",
        "Sheet1: Error: cell has value -8E, more than a print run can have (1000000000 copies): "
        "1001, L1, x, b.pdf, [F]",
        ".", "Validate distribution: 2 errors, 0 warnings: Sheet1"}},
      // An infinite number is no amount either.
      {"1e999\t0",
       {"Sheet1: Error: cell has value 1e999, more than a print run can have (1000000000 "
        "copies): 1001, L1, x, a.pdf, [E]",
        ".", "Validate distribution: 1 error, 0 warnings: Sheet1"}},
      // Number-like names of stacks and top sheets are no amounts to bound.
      {"1\t1\n1002\tL2\t5G\ttop_9E.pdf\t1\t0",
       {"Validate distribution: 0 errors, 0 warnings: Sheet1"}},
      // The bound itself is a (large) print run.
      {"1000000000\t1000000000", {"Validate distribution: 0 errors, 0 warnings: Sheet1"}},
      {"1000000001\t0",
       {"Sheet1: Error: cell has value 1000000001, more than a print run can have (1000000000 "
        "copies): 1001, L1, x, a.pdf, [E]",
        ".", "Validate distribution: 1 error, 0 warnings: Sheet1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validate("\t\t@path\t\tx\tx\n"
                       "@vokId\t@vokLink\t@file\t@topvel\ta.pdf\tb.pdf\n"
                       "1001\tL1\ts1\tt1\t" +
                       c.cells + "\n"),
              c.lines)
        << c.cells;
  }
}

// Columns are grouped by header once: a row as wide as a workbook can be
// gives one bounded line per repeated file, not one per column.
TEST(VerdelingValidation, ManyColumnsOfOneFileGiveOneShortLine) {
  // The widest sheet a workbook can have, with columns A to XFD.
  constexpr int kColumns = 16384;
  Sheet::Row paths{"@path"};
  Sheet::Row headers{"@file"};
  Sheet::Row amounts{"s1"};
  // Column 0 holds the annotations, which leaves 16383 columns. One of them is b.pdf, so a.pdf has
  // 16382; the line shows 8 and counts the other 16374.
  for (int column = 1; column < kColumns; ++column) {
    paths.push_back("x");
    // The other file in column D interrupts the run, so the columns must be grouped by name and
    // not by being neighbours. That is why D is missing from the expected letters.
    headers.push_back(column == 3 ? "b.pdf" : "a.pdf");
    amounts.push_back("1");
  }
  std::vector<std::string> lines;
  const bool clean =
      V::doValidateVerdeling(Sheet("Sheet1", Rows{paths, headers, amounts}),
                             [&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(clean);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Sheet1: Error: more than one amount from different columns: s1, x, a.pdf, "
                       "[1, 1, 1, 1, 1, 1, 1, 1, ... 16374 more], "
                       "[B, C, E, F, G, H, I, J, ... 16374 more]",
                       ".", "Validate distribution: 1 error, 0 warnings: Sheet1"}));
}

// Every column a shop receives counts, also one whose path cell names the shop.
TEST(VerdelingValidation, RestrictedColumnsNamingTheShopJoinTheirFile) {
  // Shop L1 gets 2 from the open column C and 3 from column D, which names it, and the two are
  // reported together. Column E belongs to L2 and holds 0 for L1, so it stays out of the line. L2
  // has its 4 in its own column alone, which is no finding.
  EXPECT_EQ(validate("\t@path\tx\tx#L1\tx#L2\n"
                     "@vokLink\t@file\ta.pdf\ta.pdf\ta.pdf\n"
                     "L1\ts1\t2\t3\t0\n"
                     "L2\ts2\t0\t0\t4\n"),
            (std::vector<std::string>{
                "Sheet1: Error: more than one amount from different columns: L1, x, a.pdf, "
                "[2, 3], [C, D]",
                ".", "Validate distribution: 1 error, 0 warnings: Sheet1"}));
}

// Lists too narrow or too short to check rows in: one finding each.
TEST(VerdelingValidation, AListTooSmallToCheckIsAFindingNotAFailure) {
  const std::string narrow =
      "Sheet1: Error: the list has fewer than two columns, so its rows cannot be checked";
  const std::string headless =
      "Sheet1: Error: the list ends before its header row, so it names no print files";
  // The first three lists have one column or none, however many rows follow. The last two are wide
  // enough but end with the path row, and a meta row before it does not stand in for a header. The
  // empty text lacks both columns and a header, and gets the finding about columns.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"@path\n@file\nSTACK_1.pdf\nSTACK_2.pdf\n", narrow},
      {"@path\n@file\n", narrow},
      {"", narrow},
      {"\t@path+stacks\tpdf\n", headless},
      {"@meta+week\t5\n\t@path\tpdf\tpdf\n", headless},
  };
  for (const auto& [tsv, finding] : cases) {
    // Adds the text of the list to a failure, since the expected lines are the same for several
    // lists.
    SCOPED_TRACE(tsv);
    bool clean = true;
    EXPECT_EQ(validate(tsv, &clean),
              (std::vector<std::string>{finding, ".",
                                        "Validate distribution: 1 error, 0 warnings: Sheet1"}));
    EXPECT_FALSE(clean);
  }
}

}  // namespace
