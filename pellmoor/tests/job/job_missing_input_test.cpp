// The whole job on a copy of the generic example with inputs that are
// missing or cannot be read: what it writes, what it leaves out and what the
// operator's log says about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "job_test_support.h"
#include "pellmoor/job_driver.h"
#include "pellmoor/pellmoor_worker.h"

using namespace job_test;

namespace {

std::vector<std::string> namesIn(const fs::path& folder, const std::string& start) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(start)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string resolvedPath(const fs::path& file) {
  return fs::weakly_canonical(file).string();
}

TEST(JobMissingInput, OutputsLackingASourceAreLeftOutAndNamedAtTheEnd) {
  ProjectCopy project;
  // The route map of most shops is missing and the A4 window bill damaged.
  fs::remove(project.path / "pdf/fietsroutekaart_A5_148x210.pdf");
  writeFile(project.path / "pdf/raambiljet_A4_210x297.pdf", "%PDF-1.7 cut short");
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  const fs::path digitaal = project.list("lentefolder");
  const fs::path offset = project.list("affiches");
  parameters.selected = {digitaal, offset};
  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");

  // Only the shops without route maps get their stacks, each complete: a
  // one-page top sheet with its blank back, and the folder's pages twice.
  const fs::path stacks = project.path / "stacks_A5_148x210_DZ_digitaal";
  EXPECT_EQ(namesIn(stacks, "STACK_"), (std::vector<std::string>{"STACK_3104_lentefolder_A5.pdf",
                                                                 "STACK_3110_lentefolder_A5.pdf"}));
  const int folderPages = pdfPages(project.path / "pdf/lentefolder_A5_148x210.pdf");
  const int folderSheets = (folderPages + 1) / 2;
  EXPECT_EQ(pdfPages(stacks / "STACK_3104_lentefolder_A5.pdf"), 2 + 2 * 2 * folderSheets);
  EXPECT_EQ(pdfPages(stacks / "STACK_3110_lentefolder_A5.pdf"), 2 + 4 * 2 * folderSheets);
  for (const fs::path& file : pdfsBelow(stacks)) EXPECT_TRUE(passesQpdfCheck(file));
  // The general package holds the route map too: neither its stack nor its
  // top sheet (which counts the package's sheets) is made.
  EXPECT_TRUE(namesIn(project.path / "topvellen_A5_148x210", "TOPVEL_Algemeen").empty());
  const fs::path prints = project.path / "drukken_EZ_offset";
  const std::vector<std::string> printMasters = namesIn(prints, "DRUKKEN_");
  ASSERT_EQ(printMasters.size(), 1u);
  const std::string& affiche = printMasters[0];
  ASSERT_TRUE(affiche.ends_with("affiche_A3_297x420 - 185 x drukken.pdf")) << affiche;
  const std::string windowBillMaster =
      affiche.substr(0, affiche.find("affiche")) + "raambiljet_A4_210x297 - 65 x drukken.pdf";
  EXPECT_TRUE(namesIn(project.path / "vergaren", "overzicht_").empty());

  // The lists' notices: those with an error marker as errors, the others as
  // warnings.
  const std::string routeMap = resolvedPath(project.path / "pdf/fietsroutekaart_A5_148x210.pdf");
  const std::string windowBill = resolvedPath(project.path / "pdf/raambiljet_A4_210x297.pdf");
  const std::vector<std::string> errors = linesStartingWith(result.messages, "error: ");
  const auto hasError = [&](const std::string& start) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& line) { return line.starts_with(start); });
  };
  EXPECT_TRUE(hasError("error: " + digitaal.filename().string() +
                       ": Error: source file does not exist: " + routeMap + " (column G"));
  EXPECT_TRUE(hasError("error: " + offset.filename().string() +
                       ": Error: source file cannot be read: " + windowBill + " (column F"));
  EXPECT_TRUE(hasError("error: " + offset.filename().string() +
                       ": Error: not written, as they would lack the pages of missing or "
                       "unreadable source files: " +
                       windowBillMaster + ", overzicht_drukken_ez_offset.pdf"));
  // "errors" without the marker's colon is no error line.
  EXPECT_FALSE(
      linesStartingWith(result.messages, "warning: Validate distribution: 0 errors, 0 warnings")
          .empty());
  for (const std::string& line : linesStartingWith(result.messages, "warning: ")) {
    EXPECT_EQ(StringExtension::toLowerCase(line).find("error:"), std::string::npos) << line;
  }

  // The run ends naming every output it has left out.
  const std::vector<std::string> lines = describe(result.messages);
  const auto end = std::find(lines.rbegin(), lines.rend(), "text: .");
  ASSERT_NE(end, lines.rend());
  std::vector<std::string> tail(end.base(), lines.end());
  std::vector<std::string> leftOut;
  for (const std::string& line : tail) {
    const std::string start = "error: Not written, a source file is missing or unreadable: ";
    ASSERT_TRUE(line.starts_with(start)) << line;
    leftOut.push_back(line.substr(start.size()));
  }
  const std::string stacksFolder = resolvedPath(stacks);
  std::vector<std::string> expected;
  for (const char* shop : {"3102", "3106", "3107", "3109"}) {
    expected.push_back(stacksFolder + "/STACK_" + shop + "_lentefolder_A5.pdf");
  }
  expected.push_back(stacksFolder + "/STACK_Algemeen_pakket_4x printen.pdf");
  expected.push_back(resolvedPath(prints) + "/" + windowBillMaster);
  expected.push_back(resolvedPath(project.path / "vergaren") + "/overzicht_drukken_ez_offset.pdf");
  std::sort(leftOut.begin(), leftOut.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(leftOut, expected);
}

TEST(JobMissingInput, ARunWithoutACustomerSpreadsheetsRowsEndsSayingWhichWasNotUsed) {
  ProjectCopy project("Tovik/week05/lenteactie");
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  parameters.selected = {project.list("lentefolder")};
  parameters.dryRunPicklists = true;
  parameters.unusedSpreadsheets = {project.path / "klant/winkelexemplaren.xlsx"};
  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");

  const std::vector<std::string> lines = describe(result.messages);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - 2, lines.end()),
      (std::vector<std::string>{"text: .",
                                "warning: Spreadsheet not used, the job ran without its "
                                "rows: " +
                                    (project.path / "klant/winkelexemplaren.xlsx").string()}));
}

}  // namespace
