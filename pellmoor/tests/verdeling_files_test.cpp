/*
 * Checks the rules by which cells of a distribution list turn into files: where sources and
 * outputs lie, how often a source goes into a row's stack, how print masters are counted and
 * named, and which earlier outputs are removed. Three tests use small in-memory sheets with
 * folders in row 0, file names in row 1 and stacks from row 2 on; the removal test writes real
 * files to a scratch folder.
 */
#include "pellmoor/verdeling_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pkg_core/file_extension.h"
#include "test_folder.h"

namespace {

TEST(VerdelingFiles, FoldersOfTheListResolveAgainstItsOwnFolder) {
  const File list("/p/a/x_verdeling.tsv");
  EXPECT_EQ(VerdelingFiles::absolutePath(list, Directory("drukken")).path(), "/p/a/drukken");
  EXPECT_EQ(VerdelingFiles::absolutePath(list, Directory("/out")).path(), "/out");

  const Sheet sheet = Sheet::fromCells({
      {"@path+drukken", "../pdf", "/data/pdf", "pdf//", "topvels"},
      {"@file+DZ", "flyer.pdf", "poster.pdf", "folder.pdf", "@TopVel"},
      {"STACK_1", "2", "1", "1", "top_1.pdf"},
  });
  // Resolving turns /p/a/../pdf into /p/pdf. Column 3 below is read without it, which shows that
  // the doubled slash after pdf is already gone. Column 4's header is an annotation, whatever its
  // case, so the name comes from the row's cell.
  const auto source = [&](int column) {
    return FileExtension::resolvedPath(VerdelingFiles::sourceFile(sheet, list, 2, column));
  };
  EXPECT_EQ(source(1), "/p/pdf/flyer.pdf");
  EXPECT_EQ(source(2), "/data/pdf/poster.pdf");
  EXPECT_EQ(VerdelingFiles::sourceFile(sheet, list, 2, 3).path(), "/p/a/pdf/folder.pdf");
  EXPECT_EQ(source(4), "/p/a/topvels/top_1.pdf");

  EXPECT_EQ(VerdelingFiles::outputText("@path+drukken+a"), "drukken+a");
  EXPECT_EQ(VerdelingFiles::outputText("@path"), "@path");
}

TEST(VerdelingFiles, StackContentPerRowInColumnOrder) {
  const File list("/p/a/x_verdeling.tsv");
  // Amounts are cut to whole numbers: 0.9 gives 0 and 1.7 gives 1, and the text x counts as 0. A
  // zero amount or a blank name cell registers no file. Content starts at column 1, which leaves
  // out the shop number.
  const Sheet sheet = Sheet::fromCells({
      {"", "@path+stacks", "topvels", "/pdf", "/pdf", "extra"},
      {"@vokId", "@file+DZZB+digitaal", "@topvel", "a.pdf", "b.pdf", "@MERGE"},
      {"1", "STACK_1", "top_1.pdf", "2", "0", "m.pdf"},
      {"2", "STACK_2", "", "0", "0.9", ""},
      {"3", "STACK_3", "top_3.pdf", "x", "0", " "},
      {"4", "STACK_4", "  ", "1.7", "-1", ""},
  });
  const struct {
    int row;
    std::vector<std::string> files;
    std::vector<std::string> registered;
    bool onlyTopvel;
  } cases[] = {
      {2,
       {"1 x top_1.pdf", "2 x a.pdf", "1 x m.pdf"},
       {"/p/a/topvels/top_1.pdf", "/pdf/a.pdf", "/p/a/extra/m.pdf"},
       false},
      {3, {}, {}, true},
      {4, {"1 x top_3.pdf"}, {"/p/a/topvels/top_3.pdf"}, true},
      // A negative amount adds no pages, but its file is still registered.
      {5, {"1 x a.pdf"}, {"/pdf/a.pdf", "/pdf/b.pdf"}, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.row);
    std::vector<std::string> registered;
    const auto content = VerdelingFiles::stackContent(
        sheet, VerdelingFiles::contentColumns(sheet, list, 1), test.row,
        [&](const File& file, int) { registered.push_back(file.path()); });
    std::vector<std::string> files;
    for (const auto& info : content.files) files.push_back(info.toString());
    EXPECT_EQ(files, test.files);
    EXPECT_EQ(registered, test.registered);
    EXPECT_EQ(content.onlyTopvel, test.onlyTopvel);
  }
}

TEST(VerdelingFiles, PrintMasterTotalsAndNames) {
  const Sheet sheet = Sheet::fromCells({
      {"@path+drukken", "2024"},  // a source folder named by its year
      {"@file+DZBL+offset", "flyer.a5.pdf"},
      {"STACK_1", "10"},
      {"STACK_2", "+5"},
      {"STACK_3", "2.5"},
      {"STACK_4", "1KB"},
      {"STACK_5", "-3"},
  });
  // The folder name 2024 in row 0 is not added, or the total would be far above 12.
  const int total = VerdelingFiles::printMasterTotal(sheet, 1);
  EXPECT_EQ(total, 12);
  // The flag picks between "12 x drukken" and "3x printen". Just a closing .pdf is taken off the
  // name, so .a5 stays.
  EXPECT_EQ(VerdelingFiles::printMasterTarget(Directory("/p/a/drukken"), "drukken", "flyer.a5.pdf",
                                              total, true)
                .path(),
            "/p/a/drukken/DRUKKEN_flyer.a5 - 12 x drukken.pdf");
  EXPECT_EQ(
      VerdelingFiles::printMasterTarget(Directory("/out/"), "groot", "poster", 3, false).path(),
      "/out/GROOT_poster - 3x printen");
}

TEST(VerdelingFiles, OnlyEarlierStacksAndPrintMastersAreRemoved) {
  // The prefix is compared with its case and the extension without, and subfolders are not
  // entered. STACK_1.pdf and stack_1.pdf lie side by side, so the test needs a case-sensitive file
  // system.
  const std::vector<std::string> removed = {"STACK_1.pdf", "PRINTEN_a.PDF", "DRUKKEN_b.pdf"};
  const std::vector<std::string> kept = {"stack_1.pdf", "STACK_1.tsv", "sub/STACK_2.pdf",
                                         "OVERZICHT.pdf", "printen_x.pdf"};
  for (const bool dryRun : {false, true}) {
    SCOPED_TRACE(dryRun ? "dry run" : "real run");
    TestFolder folder("out");
    for (const auto& name : removed) folder.write(name, "x");
    for (const auto& name : kept) folder.write(name, "x");
    VerdelingFiles::removePreviousOutput(Directory(folder.path().string()), dryRun);
    for (const auto& name : removed) {
      EXPECT_EQ(std::filesystem::exists(folder.file(name)), dryRun) << name;
    }
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
  }
  // Neither an unset nor a missing output folder is an error.
  VerdelingFiles::removePreviousOutput(std::nullopt, false);
  VerdelingFiles::removePreviousOutput(Directory("/nonexistent/ferrowin/out"), false);
}

}  // namespace
