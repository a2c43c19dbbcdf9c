// The example projects read by the program's own readers: every distribution
// list validates without a finding and names source PDFs that exist, the
// customer spreadsheets parse, the carrier list matches the lists' shops, and
// every PDF has its page boxes, colours and page texts.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "example_lists.h"
#include "ferrowin_test/run_command.h"
#include "pellmoor/customer.h"
#include "pellmoor/customer_records.h"
#include "pellmoor/dpd_verzendlijst.h"
#include "pellmoor/form_parse_handlers.h"
#include "pellmoor/pellmoor_text.h"
#include "pellmoor/verdeling_files.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace fs = std::filesystem;
using ferrowin_test::run;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Expected facts about one distribution list, which the tests compare with what the readers
// report. The entries in projects() fill the fields by position, so a new field must go at the end
// with a default, or each entry must be changed along with it.
struct ExampleList {
  std::string file;
  // The name that must end the validator's summary line when the .tsv itself is read.
  std::string sheetName;
  MediaProduction production;
  MediaSides sides;
  std::string output;
  // Rows of a digital list that share their distribution with another row.
  int sharedRows;
  // The copies of each print file of an offset or large-format list.
  std::vector<int> totals;
  // The same table in another format, a readers' fixture, and its sheet.
  std::string fixture = {};
  // The workbook formats carry a sheet name of their own, so this can differ from sheetName: the
  // xlsx fixtures expect "Verdeling" where their .tsv gives "Sheet1".
  std::string fixtureSheet = {};
};

// One project folder with its expected customer, its lists and its carrier file. The list and
// carrier file names are relative to the folder.
struct ExampleProject {
  std::string folder;
  Customer customer;
  std::vector<ExampleList> lists;
  std::string carrierList;
  // Compared with DpdAdres::format() for each address line, so a carrier file may not mix formats.
  int carrierFormat;
  // The one address of the carrier list whose shop is in no list.
  std::string shopWithoutRequest;
};

// The table is built once, on the first call, and shared by the tests. Its order matters: the
// customer spreadsheet tests take projects()[1] as Tovik and projects()[2] as Bramwick, so a new
// project belongs at the end.
const std::vector<ExampleProject>& projects() {
  static const std::vector<ExampleProject> all = {
      {"2027/Fietsplein/week05/lenteactie",
       Customer::Generic,
       {{"lentefolder_A5_148x210_DZ_digitaal_verdeling.tsv",
         "Sheet1",
         MediaProduction::digitaal,
         MediaSides::dzab,
         "stacks_A5_148x210_DZ_digitaal",
         4,
         {}},
        {"affiches_EZ_offset_verdeling.tsv",
         "Sheet1",
         MediaProduction::offset,
         MediaSides::ez,
         "drukken_EZ_offset",
         0,
         {185, 65},
         "affiches_EZ_offset_verdeling.csv",
         "Sheet1"},
        {"buitenreclame_EZ_grootformaat_verdeling.tsv",
         "Sheet1",
         MediaProduction::grootformaat,
         MediaSides::ez,
         "printen_EZ_grootformaat",
         0,
         {5, 6},
         "buitenreclame_EZ_grootformaat_verdeling.xlsx",
         "Verdeling"}},
       "Fietsplein_week05_adressen.csv",
       1,
       "3111"},
      {"2027/Tovik/week03/voorjaarsactie",
       Customer::Tovik,
       {{"kaarten_A5_148x210_DZZB_digitaal_verdeling.tsv",
         "Sheet1",
         MediaProduction::digitaal,
         MediaSides::dzzb,
         "stacks_A5_148x210_DZZB_digitaal",
         7,
         {}},
        {"schapstroken_350x43_EZ_digitaal_verdeling.tsv",
         "Sheet1",
         MediaProduction::digitaal,
         MediaSides::ez,
         "stacks_350x43_EZ_digitaal",
         0,
         {},
         "schapstroken_350x43_EZ_digitaal_verdeling.ods",
         "Schapstroken"},
        {"folder_A4_210x297_DZBL_offset_verdeling.tsv",
         "Sheet1",
         MediaProduction::offset,
         MediaSides::dzbl,
         "drukken_A4_210x297_DZBL_offset",
         0,
         {2680, 630}},
        {"raamstickers_850x300_EZ_grootformaat_verdeling.tsv",
         "Sheet1",
         MediaProduction::grootformaat,
         MediaSides::ez,
         "printen_850x300_EZ_grootformaat",
         0,
         {8},
         "raamstickers_850x300_EZ_grootformaat_verdeling.csv",
         "Sheet1"}},
       "Tovik_week03_adressen.csv",
       1,
       "001310"},
      {"2027/Bramwick/week07/tuinseizoen",
       Customer::Bramwick,
       {{"prijskaartjes_78x110_DZ_digitaal_verdeling.tsv",
         "Sheet1",
         MediaProduction::digitaal,
         MediaSides::dzab,
         "stacks_78x110_DZ_digitaal",
         5,
         {}},
        {"posters_500x700_EZ_grootformaat_verdeling.tsv",
         "Sheet1",
         MediaProduction::grootformaat,
         MediaSides::ez,
         "printen_500x700_EZ_grootformaat",
         0,
         {12, 7},
         "posters_500x700_EZ_grootformaat_verdeling.ods",
         "Posters"},
        {"insteekkaarten_480x345_EZ_offset_verdeling.tsv",
         "Sheet1",
         MediaProduction::offset,
         MediaSides::ez,
         "drukken_480x345_EZ_offset",
         0,
         {558, 582},
         "insteekkaarten_480x345_EZ_offset_verdeling.xlsx",
         "Verdeling"}},
       "Bramwick_week07_adressen.csv",
       2,
       "000485"},
  };
  return all;
}

// The folder must stay relative, because joining an absolute path with "/" would drop
// EXAMPLES_DIR.
fs::path projectRoot(const ExampleProject& project) {
  return fs::path(EXAMPLES_DIR) / project.folder;
}

// The shop numbers of the "@vokId" column.
std::set<std::string> shopsOf(const Sheet& sheet) {
  std::set<std::string> shops;
  const int column = VerdelingExtension::findVokIdAnnotationColumnIndex(sheet);
  // Starting at the first data row keeps header and annotation cells out of the set. A shop with
  // several rows is counted once.
  for (int row = VerdelingExtension::findFirstDataRowIndex(sheet); row < sheet.getRowCount();
       ++row) {
    shops.insert(sheet.getCell(row, column));
  }
  return shops;
}

// The union of the shops of all lists in the project. Each call reads the lists from disk again,
// so callers that need the result more than once keep it in a variable.
std::set<std::string> shopsOfProject(const ExampleProject& project) {
  std::set<std::string> shops;
  for (const ExampleList& list : project.lists) {
    // merge() moves over the shops not seen yet. Duplicates stay behind in the temporary set and
    // vanish with it.
    shops.merge(shopsOf(readDistributionList(projectRoot(project) / list.file)));
  }
  return shops;
}

// Splits on "\r\n" alone, so a lone "\n" stays inside its line and shows up as a difference in the
// comparisons. "a\r\nb" and "a\r\nb\r\n" both give a and b; an empty file gives no lines, and an
// empty line in the middle is kept.
std::vector<std::string> fileLines(const fs::path& file) {
  // Binary mode keeps the line ends as they are on disk on every platform, which the search for
  // "\r\n" relies on.
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // After a last line without a line end this lies past the end of the text, which simply ends
    // the loop.
    start = end + 2;
  }
  return lines;
}

// Single quotes make the path one word on a command line, also when it holds spaces.
std::string quoted(const fs::path& file) {
  return "'" + file.string() + "'";
}

// Two corners in PDF points, in the order pdfinfo prints them: left, bottom, right, top.
struct Box {
  double llx, lly, urx, ury;
};

// The boxes of every page, by page number and box name ("MediaBox", ...).
std::map<int, std::map<std::string, Box>> pageBoxes(const fs::path& file) {
  std::map<int, std::map<std::string, Box>> boxes;
  // With a page range pdfinfo prints the boxes per page. The high last page is cut back to the
  // real page count, so the count need not be known first.
  const std::string info = run("pdfinfo -box -f 1 -l 9999 " + quoted(file));
  // A line such as "Page 1 TrimBox: 28.35 28.35 447.87 623.62" becomes boxes[1]["TrimBox"]. The
  // page size and rotation lines do not match, since the name must end in "Box". If nothing
  // matches, the map stays empty and the caller has to check for that.
  static const std::regex line(
      R"(Page\s+(\d+)\s+(\w+Box):\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+))");
  for (std::sregex_iterator it(info.begin(), info.end(), line), end; it != end; ++it) {
    boxes[std::stoi((*it)[1])][(*it)[2]] = {std::stod((*it)[3]), std::stod((*it)[4]),
                                            std::stod((*it)[5]), std::stod((*it)[6])};
  }
  return boxes;
}

// `outer` reaches `margin` points beyond `inner` on every side.
void expectMargin(const Box& outer, const Box& inner, double margin, const std::string& what) {
  // The subtraction turns around between the lower left and the upper right corner, so that a
  // positive result means outward on all four sides. The tolerance of 0.05 point leaves room for
  // the rounding in pdfinfo's output.
  EXPECT_NEAR(inner.llx - outer.llx, margin, 0.05) << what;
  EXPECT_NEAR(inner.lly - outer.lly, margin, 0.05) << what;
  EXPECT_NEAR(outer.urx - inner.urx, margin, 0.05) << what;
  EXPECT_NEAR(outer.ury - inner.ury, margin, 0.05) << what;
}

std::vector<fs::path> pdfsOf(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // The extension is compared with case, so a file ending in ".PDF" is not collected.
    if (entry.is_regular_file() && entry.path().extension() == ".pdf") {
      files.push_back(entry.path());
    }
  }
  // A directory iterator promises no order. Sorting makes each run visit the files, and report
  // failures, in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

int pageCount(const fs::path& file) {
  static const std::regex pages(R"(Pages:\s+(\d+))");
  const std::string info = run("pdfinfo " + quoted(file));
  std::smatch match;
  if (!std::regex_search(info, match, pages)) {
    // ADD_FAILURE is used because the fatal assertions can only return from a void function. The
    // -1 that follows also fails the caller's check for an even count, as -1 % 2 is -1.
    ADD_FAILURE() << "no page count for " << file;
    return -1;
  }
  return std::stoi(match[1]);
}

// An inch is 72 points and 25.4 mm, so 3 mm is about 8.50 points and 148 mm about 419.53.
constexpr double kPointsPerMm = 72.0 / 25.4;

TEST(ExamplesTest, EveryDistributionListValidatesAndNamesExistingSources) {
  std::set<std::string> formats;
  for (const ExampleProject& project : projects()) {
    const fs::path root = projectRoot(project);
    std::set<std::string> onDisk;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      // The whole project tree is searched, whatever the extension. The comparison with `listed`
      // at the end then fails both for a list on disk that projects() lacks and for an entry
      // without a file.
      if (entry.path().stem().string().ends_with("_verdeling")) {
        onDisk.insert(entry.path().filename().string());
      }
    }
    std::set<std::string> listed;
    // Gathers the productions of the project's lists, since each project has to show all three of
    // them.
    std::set<MediaProduction::Value> routes;
    for (const ExampleList& list : project.lists) {
      SCOPED_TRACE(project.folder + "/" + list.file);
      listed.insert(list.file);
      formats.insert(fs::path(list.file).extension().string());
      const File file((root / list.file).string());
      const Sheet sheet = readDistributionList(root / list.file);

      std::vector<std::string> findings;
      EXPECT_TRUE(VerdelingExtension::doValidateVerdeling(
          sheet, [&](const std::string& line) { findings.push_back(line); }));
      // ElementsAre allows exactly one line, so any message before the summary fails the test even
      // when the validator returns true.
      EXPECT_THAT(findings,
                  ElementsAre("Validate distribution: 0 errors, 0 warnings: " + list.sheetName));

      EXPECT_EQ(VerdelingExtension::getMediaProduction(sheet), list.production);
      EXPECT_EQ(VerdelingExtension::getMediaSides(sheet), list.sides);
      EXPECT_EQ(VerdelingExtension::getOutputString(sheet), list.output);
      routes.insert(list.production);

      // Every file a row takes, print files, top sheets and merge files alike.
      const int firstColumn = VerdelingExtension::findFirstColumnIndex(sheet);
      const int firstRow = VerdelingExtension::findFirstDataRowIndex(sheet);
      // Without a data row the loops below would check nothing and still pass, so this ends the
      // test.
      ASSERT_GT(sheet.getRowCount(), firstRow);
      for (int row = firstRow; row < sheet.getRowCount(); ++row) {
        for (int column = firstColumn + 1; column < sheet.getColumnCount(); ++column) {
          const File source = VerdelingFiles::sourceFile(sheet, file, row, column);
          EXPECT_TRUE(fs::is_regular_file(source.path())) << source.path();
        }
      }

      // Double-sided lists take sources of whole sheets, so no blank page is added.
      if (list.sides == MediaSides::dzab) {
        // Many rows can take the same source. The set makes pdfinfo run once per file instead of
        // once per cell.
        std::set<std::string> sources;
        for (int column = firstColumn + 1; column < sheet.getColumnCount(); ++column) {
          for (int row = firstRow; row < sheet.getRowCount(); ++row) {
            sources.insert(VerdelingFiles::sourceFile(sheet, file, row, column).path());
          }
        }
        for (const std::string& source : sources) {
          EXPECT_EQ(pageCount(source) % 2, 0) << source;
        }
      }

      if (list.production != MediaProduction::digitaal) {
        // One total per column right of the first, in column order. The vectors must also be
        // equally long, so {185, 65} demands exactly two such columns.
        std::vector<int> totals;
        for (int column = firstColumn + 1; column < sheet.getColumnCount(); ++column) {
          totals.push_back(VerdelingFiles::printMasterTotal(sheet, column));
        }
        EXPECT_EQ(totals, list.totals);
      }

      // The distribution of a row: everything right of its stack name and top sheet.
      const int topvelColumn = VerdelingExtension::findTopvelAnnotationColumnIndex(sheet);
      std::map<std::string, int> distributions;
      for (int row = firstRow; row < sheet.getRowCount(); ++row) {
        std::string key;
        for (int column = firstColumn + 1; column < sheet.getColumnCount(); ++column) {
          // Leaving out the top sheet column lets rows that differ only in their top sheet fall
          // into one group. The comma keeps the cells apart: "1" and "12" would otherwise give the
          // same key as "11" and "2".
          if (column != topvelColumn) key += sheet.getCell(row, column) + ",";
        }
        ++distributions[key];
      }
      int shared = 0;
      int largestGroup = 0;
      for (const auto& [key, rows] : distributions) {
        // Counts the rows in groups of two or more. Groups of 3, 2, 1 and 1 rows give 5 shared
        // rows and a largest group of 3.
        if (rows > 1) shared += rows;
        largestGroup = std::max(largestGroup, rows);
      }
      // Only a digital list makes a general package of the rows it shares.
      if (list.production == MediaProduction::digitaal) {
        EXPECT_EQ(shared, list.sharedRows);
      }
      if (list.sharedRows > 0) {
        // A general package needs a top sheet column right of the stack names.
        EXPECT_EQ(topvelColumn, firstColumn + 1);
        // The largest group must outnumber all other shared rows together. With 5 shared rows,
        // groups of 3 and 2 pass because 3 > 2; with 4 shared rows, two groups of 2 fail because 2
        // > 2 is false.
        EXPECT_GT(largestGroup, list.sharedRows - largestGroup);
      }
    }
    EXPECT_EQ(listed, onDisk) << project.folder;
    EXPECT_EQ(routes,
              (std::set<MediaProduction::Value>{MediaProduction::digitaal, MediaProduction::offset,
                                                MediaProduction::grootformaat}))
        << project.folder;
  }
  // The form offers tab-separated lists alone: every list of a project is one.
  EXPECT_EQ(formats, std::set<std::string>{".tsv"});
}

// The readers' fixtures hold the example lists in csv, xlsx and ods: each
// reads cell for cell as its tab-separated list, from its own sheet.
TEST(ExamplesTest, FixtureListsReadAsTheirExampleLists) {
  std::set<std::string> formats;
  for (const ExampleProject& project : projects()) {
    for (const ExampleList& list : project.lists) {
      // Not every list has a fixture. The check on `formats` at the end makes sure that each of
      // the three formats was still read at least once.
      if (list.fixture.empty()) continue;
      SCOPED_TRACE(list.fixture);
      formats.insert(fs::path(list.fixture).extension().string());
      const Sheet fixture = readDistributionList(fs::path(FIXTURES_DIR) / list.fixture);
      const Sheet example = readDistributionList(projectRoot(project) / list.file);
      // The sizes must match before the cells are compared, because the loops use the example's
      // size to index both sheets.
      ASSERT_EQ(fixture.getRowCount(), example.getRowCount());
      ASSERT_EQ(fixture.getColumnCount(), example.getColumnCount());
      for (int row = 0; row < example.getRowCount(); ++row) {
        for (int column = 0; column < example.getColumnCount(); ++column) {
          EXPECT_EQ(fixture.getCell(row, column), example.getCell(row, column))
              << "row " << row << ", column " << column;
        }
      }
      std::vector<std::string> findings;
      VerdelingExtension::doValidateVerdeling(
          fixture, [&](const std::string& line) { findings.push_back(line); });
      EXPECT_THAT(findings,
                  ElementsAre("Validate distribution: 0 errors, 0 warnings: " + list.fixtureSheet));
    }
  }
  EXPECT_EQ(formats, (std::set<std::string>{".csv", ".ods", ".xlsx"}));
}

TEST(ExamplesTest, CustomerIsRecognisedFromTheProjectPath) {
  for (const ExampleProject& project : projects()) {
    // The full path is passed, EXAMPLES_DIR included. The Fietsplein project is the case that must
    // come out as Customer::Generic.
    EXPECT_EQ(CustomerExtension::fromPath(projectRoot(project).string()), project.customer)
        << project.folder;
  }
}

TEST(ExamplesTest, TovikSpreadsheetsParseForTheListsShops) {
  const ExampleProject& project = projects()[1];
  const std::set<std::string> shops = shopsOfProject(project);
  const fs::path folder = projectRoot(project) / "klant";

  const auto copies =
      TovikWinkelExemplarenParser::parse(folder / "Tovik_winkelexemplaren_week03.xlsx");
  std::set<std::string> shopsWithCopies;
  int otherPromotions = 0;
  for (const TovikWinkelExemplarenData& row : copies) {
    EXPECT_TRUE(shops.contains(row.klantnummer)) << row.toString();
    // Rows of another promotion are counted and skipped, so the quantity checks below see only the
    // folder rows. The count must end at zero.
    if (row.promotienaamEnMechanisme.find("Winkelexemplaren Tovik folder") == std::string::npos) {
      ++otherPromotions;
      continue;
    }
    shopsWithCopies.insert(row.klantnummer);
    EXPECT_GT(row.aantalDefinitief, 0) << row.toString();
    EXPECT_EQ(row.adviesAantal, 25) << row.toString();
    EXPECT_EQ(row.unmatched.size(), 1u) << row.toString();
  }
  // The loop showed that no row names an unknown shop; equality adds that each shop of the lists
  // has a row of its own.
  EXPECT_EQ(shopsWithCopies, shops);
  // A clean week: the form shows no warning when it reads the example.
  EXPECT_EQ(otherPromotions, 0);

  const auto items = TovikExtraBonItemsParser::parse(folder / "Tovik_extra_bon_items_week03.csv");
  // The size is asserted before items[0] is read below.
  ASSERT_EQ(items.size(), 8u);
  for (const TovikExtraBonItemsData& row : items) {
    EXPECT_TRUE(shops.contains(row.relatienummerWinkel())) << row.toString();
    EXPECT_FALSE(row.items().empty()) << row.toString();
  }
  // Comparing the whole text also pins the leading zeros of the shop number, which would be lost
  // if it were read as a number.
  EXPECT_EQ(items[0].toString(),
            "TovikExtraBonItemsData(relatienummerWinkel=001207, items={Folderstandaard: 1, "
            "Schapwobbler vitamines: 2})");
}

// The example opens without a warning; the fixture export that also holds
// rows of another promotion keeps the form's warning about hidden rows.
TEST(ExamplesTest, OnlyTheOtherPromotionFixtureMakesTheFormWarn) {
  const PellmoorTextEn english;
  // Parses a workbook as the form does and keeps the lines that are not plain information.
  const auto errorsOf = [&](const fs::path& workbook) {
    std::vector<std::string> errors;
    for (const FormEvent& line :
         FormParse::tovikWinkelExemplaren(TovikWinkelExemplarenParser::parse(workbook), english)
             .lines) {
      if (line.kind != FormEvent::Kind::info) errors.push_back(line.text);
    }
    return errors;
  };
  EXPECT_THAT(errorsOf(projectRoot(projects()[1]) / "klant/Tovik_winkelexemplaren_week03.xlsx"),
              ::testing::IsEmpty());
  // Contains lets other messages stand beside the warning. The phrase is searched in English,
  // which is why the English texts are passed in.
  EXPECT_THAT(
      errorsOf(fs::path(FIXTURES_DIR) / "Tovik_winkelexemplaren_week03_andere_promotie.xlsx"),
      ::testing::Contains(HasSubstr("hidden spreadsheet rows")));
}

TEST(ExamplesTest, BramwickSpreadsheetParsesForTheListsShops) {
  const ExampleProject& project = projects()[2];
  const std::set<std::string> shops = shopsOfProject(project);
  const auto items = BramwickExtraBonItemsParser::parse(projectRoot(project) / "klant" /
                                                        "Bramwick_extra_bon_items_week07.ods");
  // As in the Tovik test, the size check guards the index used below.
  ASSERT_EQ(items.size(), 7u);
  for (const BramwickExtraBonItemsData& row : items) {
    EXPECT_TRUE(shops.contains(row.relatienummerWinkel())) << row.toString();
    EXPECT_FALSE(row.items().empty()) << row.toString();
  }
  EXPECT_EQ(items[1].toString(),
            "BramwickExtraBonItemsData(relatienummerWinkel=000425, items={Tuinfolder display: 1, "
            "Ophangbeugels: 10})");
}

TEST(ExamplesTest, CarrierListHoldsEveryShopAndOneWithoutRequest) {
  for (const ExampleProject& project : projects()) {
    SCOPED_TRACE(project.folder);
    const std::vector<std::string> lines = fileLines(projectRoot(project) / project.carrierList);
    // At least one line must follow the first, which the loop skips without parsing it as an
    // address.
    ASSERT_GT(lines.size(), 1u);
    std::set<std::string> addressed;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const DpdAdres adres = DpdAdres::fromLine(lines[i]);
      EXPECT_EQ(adres.format(), project.carrierFormat) << lines[i];
      // Writing the parsed address back must give the same line, so parsing may not lose or change
      // anything.
      EXPECT_EQ(adres.toString(), lines[i]);
      // insert() reports false for a shop number that is already in the set, which catches a shop
      // with two addresses.
      EXPECT_TRUE(addressed.insert(adres.shopNumber()).second) << lines[i];
      EXPECT_FALSE(adres.field(2).empty()) << lines[i];
    }
    std::set<std::string> expected = shopsOfProject(project);
    expected.insert(project.shopWithoutRequest);
    EXPECT_EQ(addressed, expected);
    // If the extra shop were in a list after all, inserting it above would change nothing and the
    // comparison would still pass. The shops are therefore gathered anew, without that insertion.
    EXPECT_FALSE(shopsOfProject(project).contains(project.shopWithoutRequest));
  }
}

TEST(ExamplesTest, PrintFilesHaveBleedSpotColourAndReadablePages) {
  const double bleed = 3 * kPointsPerMm;
  // Together with the bleed this puts the trimmed page 10 mm, about 28.35 points, inside the media
  // box on each side.
  const double slug = 7 * kPointsPerMm;
  static const std::regex pageLine(R"(pagina (\d+) van (\d+))");
  for (const ExampleProject& project : projects()) {
    const std::vector<fs::path> files = pdfsOf(projectRoot(project));
    // Guards against a wrong or nearly empty folder, for which the loop would pass with little or
    // nothing checked.
    ASSERT_GT(files.size(), 10u) << project.folder;
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      EXPECT_THAT(run("qpdf --check " + quoted(file)),
                  HasSubstr("No syntax or stream encoding errors"));
      // The qdf form without object streams writes dictionaries as plain text, so the colour space
      // names can be found with a text search. The final "-" sends the result to standard output.
      const std::string objects = run("qpdf --qdf --object-streams=disable " + quoted(file) + " -");
      EXPECT_THAT(objects, HasSubstr("/Separation"));
      EXPECT_THAT(objects, HasSubstr("/DeviceCMYK"));

      const auto boxes = pageBoxes(file);
      ASSERT_FALSE(boxes.empty());
      // The format in the file's or its folder's name is the trimmed page.
      std::optional<std::string> format = StringExtension::getDimensions(file.filename().string());
      if (!format) format = StringExtension::getDimensions(file.parent_path().filename().string());
      for (const auto& [page, box] : boxes) {
        // at() below throws on a missing key, so the three boxes are asserted first.
        ASSERT_TRUE(box.contains("MediaBox") && box.contains("BleedBox") &&
                    box.contains("TrimBox"));
        expectMargin(box.at("MediaBox"), box.at("BleedBox"), slug, "media around bleed");
        expectMargin(box.at("BleedBox"), box.at("TrimBox"), bleed, "bleed around trim");
        // A file without dimensions in its own name or its folder's name skips the size check. For
        // "148x210" the trimmed page must be about 419.53 by 595.28 points.
        if (format) {
          const auto x = format->find('x');
          const Box& trim = box.at("TrimBox");
          EXPECT_NEAR(trim.urx - trim.llx, std::stod(format->substr(0, x)) * kPointsPerMm, 0.05);
          EXPECT_NEAR(trim.ury - trim.lly, std::stod(format->substr(x + 1)) * kPointsPerMm, 0.05);
        }
      }

      // Each page says what it is, so stacks can be checked page by page.
      const int pages = static_cast<int>(boxes.size());
      const bool topvel = file.filename().string().starts_with("TOPVEL_");
      for (int page = 1; page <= pages; ++page) {
        const std::string text = run("pdftotext -f " + intToText(page) + " -l " + intToText(page) +
                                     " " + quoted(file) + " -");
        if (topvel) {
          // "TOPVEL_" is 7 characters long and the shop number runs to the next underscore. In
          // "TOPVEL_001310_a.pdf" that underscore is at 13, so 13 - 7 = 6 characters give
          // "001310".
          const std::string shop =
              file.filename().string().substr(7, file.filename().string().find('_', 7) - 7);
          EXPECT_THAT(text, HasSubstr("TOPVEL " + shop));
          // Top sheets are checked for their shop only, not for a page line or the file name.
          continue;
        }
        std::smatch match;
        // The groups are read right after this, so a page without the line must stop the test.
        // "pagina 2 van 4" is right only on the second page of a four-page file.
        ASSERT_TRUE(std::regex_search(text, match, pageLine)) << text;
        EXPECT_EQ(std::stoi(match[1]), page);
        EXPECT_EQ(std::stoi(match[2]), pages);
        EXPECT_THAT(text, HasSubstr(file.stem().string()));
      }
    }
  }
}

}  // namespace
