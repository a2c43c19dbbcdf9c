// The whole job on each example project, through the headless driver, with
// its outputs read back by pdfinfo, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "job_test_support.h"
#include "pellmoor/customer_records.h"
#include "pellmoor/dpd_verzendlijst.h"
#include "pkg_core/number_text.h"

using namespace job_test;

namespace {

// Runs the complete job on a copy of each example project and compares what it leaves behind with
// expectations worked out again from the distribution lists. The delivered address lines are read
// before the run, because the job rewrites that file. Afterwards the messages are checked first,
// then the gathering, and from the A5 pick lists comes the shop order that the later checks of
// stacks and carrier list rely on. For each list, readList supplies the columns and rows, and
// sequenceLength turns copies and page counts into the page total that a stack or print master
// must have.
const fs::path kOrders = PELLMOOR_EXAMPLES;

// A column of a distribution list that puts files into a stack or print master.
struct ContentColumn {
  // The index in the sheet, used to read this column's cell in each data row.
  int column;
  // For a print file the header is the file name itself, and the cells below hold copies. For
  // "@topvel" and "@merge" it is only a marker, and the cells below hold file names.
  std::string header;
  fs::path folder;
};

// A distribution list as the test reads it: its annotations and data rows.
struct ListFacts {
  // Rebuilt from the project folder and the list's file name, so outputFolder() stays right when
  // the rows were read from the optimized copy in "vergaren".
  fs::path file;
  Sheet sheet = Sheet::fromCells({});
  // The column of the "@path" cell. Shop columns are looked up to its left and content columns to
  // its right.
  int first = 0;
  std::string output;
  std::string sides;
  std::string route;
  // The column indexes stay -1 when the list has no such header, so test them before use.
  int vokId = -1;
  int description = -1;
  int optimized = -1;
  std::vector<ContentColumn> columns;

  // Any route other than these two counts as digital, including the empty route of an annotation
  // that names none.
  bool isDigital() const { return route != "offset" && route != "grootformaat"; }
  fs::path outputFolder() const { return file.parent_path() / output; }
  // Rows 0 and 1 are the path row and the header row, so data starts at row 2. A sheet with two
  // rows or fewer gives an empty result.
  std::vector<int> dataRows() const {
    std::vector<int> rows;
    for (int row = 2; row < sheet.getRowCount(); ++row) rows.push_back(row);
    return rows;
  }
};

// Reads the rows from file but resolves each folder against listFolder, so an optimized list in
// "vergaren" still points at the project's own sources and outputs. The path row and the header
// row are parsed by position, which holds only once the "@meta+" rows are gone.
ListFacts readList(const fs::path& file, const fs::path& listFolder) {
  ListFacts facts;
  facts.file = listFolder / file.filename();
  Sheet sheet = firstSheet(file);
  // A row with "@meta+" in any cell is dropped whole. One left above the path row would shift the
  // fixed row numbers 0 and 1 used below.
  sheet.doRemoveRowsWhere([](const Sheet::Row& row) {
    return std::any_of(row.begin(), row.end(),
                       [](const std::string& cell) { return cell.find("@meta+") != cell.npos; });
  });
  facts.sheet = sheet;
  for (int column = 0; column < sheet.getColumnCount(); ++column) {
    if (sheet.getCell(0, column).starts_with("@path")) {
      facts.first = column;
      break;
    }
  }
  const std::string path = sheet.getCell(0, facts.first);
  // The output folder is what follows the first plus sign: "@path+stacks" gives "stacks".
  facts.output = path.substr(path.find('+') + 1);
  const std::string annotation = sheet.getCell(1, facts.first);
  const auto plus = annotation.find('+');
  const auto second = annotation.find('+', plus + 1);
  // The annotation is cut at its first two plus signs, so "x+DZ+offset" gives sides "DZ" and route
  // "offset". Without a second plus sign, substr gets npos as its length, sides takes the rest of
  // the text and the route stays empty.
  facts.sides =
      annotation.substr(plus + 1, second == std::string::npos ? second : second - plus - 1);
  facts.route = second == std::string::npos ? "" : annotation.substr(second + 1);
  for (int column = 0; column < facts.first; ++column) {
    const std::string header = sheet.getCell(1, column);
    if (header == "@vokId") facts.vokId = column;
    if (header == "@vokDescription") facts.description = column;
    if (header == "@optimized") facts.optimized = column;
  }
  // Content columns are kept in sheet order, which is also the order in which the stack checks
  // expect their pages.
  for (int column = facts.first + 1; column < sheet.getColumnCount(); ++column) {
    const std::string header = sheet.getCell(1, column);
    const std::string lower = StringExtension::toLowerCase(header);
    // Upper and lower case are treated alike for the two markers, while ".pdf" has to be in lower
    // case.
    if (lower == "@topvel" || lower == "@merge" || header.find(".pdf") != std::string::npos) {
      facts.columns.push_back({column, header, listFolder / sheet.getCell(0, column)});
    }
  }
  return facts;
}

// An empty cell means no copies, so callers can treat it like a written 0.
int amount(const std::string& cell) {
  return cell.empty() ? 0 : static_cast<int>(StringExtension::toInt(cell));
}

// Remembers the page count of each source file, since many shops' stacks share the same print
// files. The canonical path is the key, so two spellings of one path share an entry. A count is
// not read again, so use this only for files that no longer change.
class PageCounts {
 public:
  int of(const fs::path& file) {
    const std::string key = fs::weakly_canonical(file).string();
    if (!counts_.contains(key)) counts_[key] = pdfPages(file);
    return counts_[key];
  }

 private:
  std::map<std::string, int> counts_;
};

// The pages of a stack or print master of (copies, pages) entries, by the
// page-order rules of its sides and route.
int sequenceLength(const std::string& sides, const std::string& route,
                   const std::vector<std::pair<int, int>>& entries) {
  // Take one top sheet of 1 page and 2 copies of a 4-page file: plain is 1 * 1 + 2 * 4 = 9. The
  // examples below go on with these entries.
  int plain = 0;
  for (const auto& [copies, pages] : entries) plain += copies * pages;
  const bool digital = route != "offset" && route != "grootformaat";
  // The 9 pages become 18 on a digital route, and 10 on the other two routes, where one page is
  // added for the whole master.
  if (sides == "DZBL") return digital ? 2 * plain : plain + 1;
  if (sides == "DZZB") {
    if (!digital) return 2 * plain;
    // One page is added when the first entry has a single page. The first two pages then count
    // once and each later page twice: 9 becomes 10, and 2 + 2 * 8 gives 18. Totals of 2 or less
    // are returned as they are, which keeps the subtraction from going negative.
    const int withMarker = plain + (!entries.empty() && entries.front().second == 1 ? 1 : 0);
    return withMarker <= 2 ? withMarker : 2 + 2 * (withMarker - 2);
  }
  if (sides == "DZ") {
    int pages = 0;
    // A single page takes up two, front and back, in every copy. The example gives 1 * 2 + 2 * 4 =
    // 10.
    for (const auto& [copies, count] : entries) pages += copies * (count == 1 ? 2 : count);
    return pages;
  }
  return plain;
}

// The stacks of a digital list's output folder by their shop (the Subject).
std::map<std::string, fs::path> stacksByShop(const fs::path& folder) {
  std::map<std::string, fs::path> stacks;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("STACK_") && name.ends_with(".pdf")) {
      // Two stacks with the same Subject would share one entry, so the caller's comparison of the
      // map's size with the expected number would show the difference.
      stacks[pdf_files::info(entry.path(), "Subject")] = entry.path();
    }
  }
  return stacks;
}

// The file of that name in the folder, or of that name with a sequence
// number and "_" inserted (the renumbering of the grouping customers).
fs::path findRenumbered(const fs::path& folder, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string candidate = entry.path().filename().string();
    if (candidate == name) return entry.path();
    for (std::size_t at = 0; at < candidate.size(); ++at) {
      std::size_t end = at;
      // The cast matters because isdigit is undefined for negative values, which a plain char can
      // hold for bytes outside ASCII.
      while (end < candidate.size() && std::isdigit(static_cast<unsigned char>(candidate[end]))) {
        ++end;
      }
      if (end > at && end < candidate.size() && candidate[end] == '_' &&
          candidate.substr(0, at) + candidate.substr(end + 1) == name) {
        return entry.path();
      }
    }
  }
  return folder / name;
}

// The project is a path below the examples folder. The spreadsheets are names in its "klant"
// folder and may be an empty list.
struct Example {
  std::string project;
  std::vector<std::string> spreadsheets;
};

class JobOnExample : public ::testing::TestWithParam<Example> {};

// Selects all distribution lists of the copied project and parses each customer spreadsheet with
// the parser its name calls for.
PellmoorWorkerParameters exampleParameters(JobDriver& driver, const fs::path& project,
                                           const Example& example) {
  PellmoorWorkerParameters parameters = driver.parameters(project);
  parameters.selected = distributionLists(project);
  for (const std::string& name : example.spreadsheets) {
    const fs::path file = project / "klant" / name;
    // This test has to come before the one on "Tovik", because
    // "Tovik_winkelexemplaren_week03.xlsx" satisfies both.
    if (name.find("winkelexemplaren") != std::string::npos) {
      parameters.tovikWinkelExemplarenData = TovikWinkelExemplarenParser::parse(file);
    } else if (name.starts_with("Tovik")) {
      parameters.tovikExtraBonItemsData = TovikExtraBonItemsParser::parse(file);
    } else {
      parameters.bramwickExtraBonItemsData = BramwickExtraBonItemsParser::parse(file);
    }
  }
  return parameters;
}

}  // namespace

TEST_P(JobOnExample, WritesEveryOutputInOrder) {
  const Example& example = GetParam();
  TestFolder folder(example.project);
  const fs::path project = folder.path();
  fs::copy(kOrders / example.project, project, fs::copy_options::recursive);
  // Taken before the run, while the file still holds the lines as delivered. The result is empty
  // when no file name has this ending, and the assertion below then stops the test.
  const std::vector<std::string> delivered = [&] {
    for (const auto& entry : fs::directory_iterator(project)) {
      if (entry.path().filename().string().ends_with("_adressen.csv")) {
        return textLines(entry.path());
      }
    }
    return std::vector<std::string>{};
  }();
  ASSERT_FALSE(delivered.empty());

  JobDriver driver;
  const PellmoorWorkerParameters parameters = exampleParameters(driver, project, example);
  const std::size_t lists = parameters.selected.size();
  ASSERT_GE(lists, 3u);
  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");
  EXPECT_TRUE(linesStartingWith(result.messages, "error").empty());
  EXPECT_TRUE(linesStartingWith(result.messages, "exception").empty());

  // The run's frame: both passes over every list, the carrier list's "." between.
  std::vector<std::string> pass;
  for (std::size_t i = 0; i < lists; ++i) {
    // The separator stands between lists only. Two lists give: path, ".", "progress 1/2", ".",
    // path, ".", "progress 2/2".
    if (i > 0) pass.push_back("text: .");
    pass.insert(pass.end(),
                {"info*: " + fs::weakly_canonical(parameters.selected[i]).string(), "text: .",
                 "progress " + intToText(static_cast<std::int64_t>(i + 1)) + "/" +
                     intToText(static_cast<std::int64_t>(lists))});
  }
  std::vector<std::string> frame = {"register", "crumb: Preparing"};
  frame.insert(frame.end(), pass.begin(), pass.end());
  frame.insert(frame.end(), {"crumb: Processing", "text: ."});
  frame.insert(frame.end(), pass.begin(), pass.end());
  EXPECT_EQ(frameOf(result.messages), frame);

  // Every PDF the project holds afterwards is sound.
  for (const fs::path& pdf : pdfsBelow(project)) EXPECT_TRUE(passesQpdfCheck(pdf));

  // The gathering: its files, and the shops in the order they first occur.
  const fs::path vergaren = project / "vergaren";
  for (const fs::path& list : parameters.selected) {
    EXPECT_TRUE(fs::exists(vergaren / Vergaren::gatheringFileName(list))) << list;
  }
  EXPECT_TRUE(fs::exists(vergaren / "vergaarlijst.txt"));
  const auto gathering = nlohmann::json::parse(readText(vergaren / "vergaarlijst.json"));
  std::vector<std::string> shops;
  std::set<std::string> shopsWithEntries;
  std::map<std::string, std::string> descriptions;
  for (const auto& shop : gathering) {
    shops.push_back(shop["name"]);
    descriptions[shop["name"]] = shop["description"];
    // Only these shops stay on the carrier list. A shop that has nothing but customer entries can
    // get a pick list page and still be missing here.
    if (!shop["info"].empty()) shopsWithEntries.insert(shop["name"].get<std::string>());
  }

  // The A5 pick lists, one page per shop (grouped: a summary first and only
  // shops that receive something), and the same pages two-up on A4.
  const bool grouped = CustomerExtension::groupsPackages(parameters.customer);
  const std::vector<std::string> a5 = pdf_files::pageWords(vergaren / "picklists A5.pdf");
  std::vector<std::string> pickListOrder;
  // A page's shop is the text before its first comma. Page 0 is skipped for grouping customers, as
  // it holds the summary.
  for (std::size_t page = grouped ? 1 : 0; page < a5.size(); ++page) {
    pickListOrder.push_back(a5[page].substr(0, a5[page].find(',')));
  }
  if (grouped) {
    EXPECT_NE(a5.at(0).find("Aantalalgemenepakketten:"), std::string::npos) << a5[0];
    // Both sides are sorted, because only the set of shops is compared here. The page order itself
    // is used further down, against the stack names and the carrier list.
    std::vector<std::string> sorted = pickListOrder;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected;
    for (const std::string& shop : shops) {
      // Customer entries alone earn a page too.
      const auto& data = *std::find_if(gathering.begin(), gathering.end(),
                                       [&](const auto& s) { return s["name"] == shop; });
      if (!data["info"].empty() || !data["tovikWinkelExemplaren"].empty() ||
          !data["tovikExtraBonItems"].empty() || !data["bramwickExtraBonItems"].empty()) {
        expected.push_back(shop);
      }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
  } else {
    EXPECT_EQ(pickListOrder, shops);
  }
  for (std::size_t i = 0; i < pickListOrder.size(); ++i) {
    const std::string& text = a5[i + (grouped ? 1 : 0)];
    EXPECT_NE(text.find(pickListOrder[i] + "," +
                        StringExtension::replaceAll(descriptions[pickListOrder[i]], " ", "")),
              std::string::npos)
        << text;
  }
  // Two A5 pages go on one A4 page and an odd last page takes one alone: 7 pages make (7 + 1) / 2
  // = 4.
  EXPECT_EQ(pdfPages(vergaren / "picklists A4_001.pdf"), static_cast<int>((a5.size() + 1) / 2));
  EXPECT_FALSE(fs::exists(vergaren / "imposition.pdf"));

  // Stacks, general packages, print masters and overviews of every list.
  PageCounts pages;
  for (const fs::path& listFile : parameters.selected) {
    ListFacts list = readList(listFile, project);
    SCOPED_TRACE(listFile.filename().string());
    const fs::path optimizedFile = vergaren / (listFile.stem().string() + "_optimized.tsv");
    // The optimized copy decides which stacks to expect, so it replaces the list as delivered
    // wherever the run wrote one. It is read with the project as its folder to keep the source
    // paths valid.
    if (list.isDigital() && fs::exists(optimizedFile)) list = readList(optimizedFile, project);
    const std::string upperOutput = StringExtension::toUpperCase(list.output);

    if (list.isDigital()) {
      const std::map<std::string, fs::path> stacks = stacksByShop(list.outputFolder());
      std::size_t expectedStacks = 0;
      for (int row : list.dataRows()) {
        const std::string shop = list.vokId < 0 ? "" : list.sheet.getCell(row, list.vokId);
        // A filled "@optimized" cell marks a row without a stack of its own, so it is not counted
        // either.
        if (list.optimized >= 0 && !list.sheet.getCell(row, list.optimized).empty()) continue;
        ++expectedStacks;
        // Stops the test with the shop's name, where stacks.at() below would throw without it.
        ASSERT_TRUE(stacks.contains(shop)) << "no stack of shop '" << shop << "'";
        const fs::path& stack = stacks.at(shop);
        std::vector<std::pair<int, int>> entries;
        std::vector<std::string> printFiles;
        for (const ContentColumn& column : list.columns) {
          const std::string lower = StringExtension::toLowerCase(column.header);
          if (lower == "@topvel" || lower == "@merge") {
            const std::string cell = list.sheet.getCell(row, column.column);
            // A marker column contributes the named file once. An empty cell adds no entry, so it
            // cannot be mistaken for the first one in the DZZB rule.
            if (!cell.empty()) entries.emplace_back(1, pages.of(column.folder / cell));
          } else if (const int copies = amount(list.sheet.getCell(row, column.column))) {
            entries.emplace_back(copies, pages.of(column.folder / column.header));
            printFiles.push_back(fs::path(column.header).stem().string());
          }
        }
        EXPECT_EQ(pdfPages(stack), sequenceLength(list.sides, list.route, entries)) << stack;
        // The top sheet leads, then the print files in their column order.
        const std::vector<std::string> texts = pdf_files::pageWords(stack);
        if (!shop.empty() && list.columns.front().header == "@topvel") {
          EXPECT_NE(texts.at(0).find("TOPVEL" + shop), std::string::npos) << texts[0];
        }
        std::size_t previous = 0;
        for (const std::string& printFile : printFiles) {
          // Finds the first page that holds the file's name. Equal positions pass the order check,
          // so one page may name several files.
          std::size_t at = 0;
          while (at < texts.size() && texts[at].find(printFile) == std::string::npos) ++at;
          EXPECT_LT(at, texts.size()) << printFile << " missing in " << stack;
          EXPECT_GE(at, previous) << printFile << " out of order in " << stack;
          previous = at;
        }
      }
      EXPECT_GT(expectedStacks, 0u);
      // Every expected shop was found above, so equal counts mean that there is no stack beyond
      // those.
      EXPECT_EQ(stacks.size(), expectedStacks);
      // Renumbered stacks follow the pick lists.
      if (grouped) {
        std::vector<std::pair<std::string, std::string>> byName;
        for (const auto& [shop, file] : stacks) {
          if (!shop.empty()) byName.emplace_back(file.filename().string(), shop);
        }
        // The file names carry the sequence numbers, so sorting by name gives the order in which
        // an operator sees the stacks.
        std::sort(byName.begin(), byName.end());
        std::vector<std::string> stackOrder, expectedOrder;
        for (const auto& entry : byName) stackOrder.push_back(entry.second);
        for (const std::string& shop : pickListOrder) {
          if (stacks.contains(shop)) expectedOrder.push_back(shop);
        }
        EXPECT_EQ(stackOrder, expectedOrder);
      }
    } else {
      int printFiles = 0;
      for (const ContentColumn& column : list.columns) {
        if (column.header.find(".pdf") == std::string::npos) continue;
        ++printFiles;
        int total = 0;
        // The copies of all shops are added up for the file name only. The master holds the print
        // file once, which is why its length is checked with one copy.
        for (int row : list.dataRows()) total += amount(list.sheet.getCell(row, column.column));
        const std::string stem = fs::path(column.header).stem().string();
        const std::string name =
            upperOutput + "_" + stem +
            (list.route == "offset" ? " - " + intToText(total) + " x drukken.pdf"
                                    : " - " + intToText(total) + "x printen.pdf");
        const fs::path master = findRenumbered(list.outputFolder(), name);
        ASSERT_TRUE(fs::exists(master))
            << name << " in " << ferrowin_test::run("ls " + quoted(list.outputFolder()));
        EXPECT_EQ(pdfPages(master), sequenceLength(list.sides, list.route,
                                                   {{1, pages.of(column.folder / column.header)}}))
            << master;
        EXPECT_NE(pdf_files::pageWords(master).at(0).find(stem), std::string::npos) << master;
      }
      // The overview has one page for each print file, so marker columns are left out of the
      // count.
      EXPECT_EQ(
          pdfPages(vergaren / ("overzicht_" + StringExtension::toLowerCase(list.output) + ".pdf")),
          printFiles);
    }
  }

  // The carrier list: the delivered lines of every shop that receives
  // something, unchanged, in pick-list order for the grouping customers.
  std::map<std::string, std::string> lineOf;
  std::vector<std::string> expectedLines = {delivered.front()};
  for (std::size_t i = 1; i < delivered.size(); ++i) {
    const std::string shop = DpdAdres::fromLine(delivered[i]).shopNumber();
    lineOf[shop] = delivered[i];
    // For customers without grouping the lines keep the order in which they were delivered.
    if (!grouped && shopsWithEntries.contains(shop)) expectedLines.push_back(delivered[i]);
  }
  if (grouped) {
    for (const std::string& shop : pickListOrder) {
      // Using at() makes a shop without a delivered address fail the test instead of adding an
      // empty line.
      if (shopsWithEntries.contains(shop)) expectedLines.push_back(lineOf.at(shop));
    }
  }
  const fs::path carrier = [&] {
    for (const auto& entry : fs::directory_iterator(project)) {
      if (entry.path().filename().string().ends_with("_adressen.csv")) return entry.path();
    }
    return fs::path();
  }();
  EXPECT_EQ(textLines(carrier), expectedLines);
  // Each dropped address has exactly one warning. The heading line is in both counts and cancels
  // out: 12 delivered and 11 kept lines give 1.
  EXPECT_EQ(linesStartingWith(result.messages, "warning: No request").size(),
            delivered.size() - expectedLines.size());
}

INSTANTIATE_TEST_SUITE_P(Examples, JobOnExample,
                         ::testing::Values(Example{"2027/Fietsplein/week05/lenteactie", {}},
                                           Example{"2027/Tovik/week03/voorjaarsactie",
                                                   {"Tovik_winkelexemplaren_week03.xlsx",
                                                    "Tovik_extra_bon_items_week03.csv"}},
                                           Example{"2027/Bramwick/week07/tuinseizoen",
                                                   {"Bramwick_extra_bon_items_week07.ods"}}),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           // Takes the customer's name as the test name, as GoogleTest allows no
                           // slashes there. In "2027/Fietsplein/week05/lenteactie" the next slash
                           // is at 15, so 10 characters from position 5 give "Fietsplein".
                           return std::string(
                               info.param.project.substr(5, info.param.project.find('/', 5) - 5));
                         });
