// The production job run through the headless driver on copies of the
// generic example project, with the bundle's engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "job_test_support.h"
#include "pellmoor/dpd_verzendlijst.h"
#include "pellmoor/job_driver.h"
#include "pellmoor/pellmoor_worker.h"

using namespace job_test;

namespace {

// Runs the job on temporary copies of example projects and checks its messages and files for full
// runs, dry runs, aborts, failures, repeated runs and runs side by side. A test takes parameters
// from a JobDriver, fills in the selected lists and calls run, which hands back the error text and
// the messages. Tests that must act during a run use start and wait instead. Helpers turn the
// messages into text lines, in which "info*" marks the bold path logged when a list is begun, so
// counting those lines shows how many lists and passes took place.
std::string resolved(const fs::path& file) {
  return fs::weakly_canonical(file).string();
}

// Recognises the bold path line by which a run announces a list. get_if gives null for the other
// kinds of message, so this can be tried on any of them.
bool isBoldPath(const RunnerMessage& message) {
  const auto* info = std::get_if<KivLogInfo>(&message);
  return info != nullptr && info->bold() && info->severity() == ErrorSeverity::info;
}

// Compares the whole text as well as the severity, so no other error can release the pause in the
// abort test.
bool isAbortLine(const RunnerMessage& message) {
  const auto* info = std::get_if<KivLogInfo>(&message);
  return info != nullptr && info->severity() == ErrorSeverity::error &&
         info->message() == "Abort processing";
}

// Collects stacks and print masters by the start of their names. Pick lists, top sheets and
// overviews in the same project are not counted.
std::vector<fs::path> stacksBelow(const fs::path& project) {
  std::vector<fs::path> stacks;
  for (const fs::path& file : pdfsBelow(project)) {
    const std::string name = file.filename().string();
    if (name.starts_with("STACK_") || name.starts_with("PRINTEN_") ||
        name.starts_with("DRUKKEN_")) {
      stacks.push_back(file);
    }
  }
  return stacks;
}

}  // namespace

TEST(JobRun, TwoListsAreLoggedInTheRunOrderOfBothPasses) {
  ProjectCopy project;
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  const fs::path digitaal = project.list("lentefolder");
  const fs::path offset = project.list("affiches");
  parameters.selected = {digitaal, offset};
  // The unselected list shows up in neither the paths nor the progress, which counts to 2 and not
  // 3.
  parameters.unselected = {project.list("buitenreclame")};

  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");
  // The lines of one pass. Both passes log the same ones, so this block is inserted twice, with
  // the second crumb in between.
  const std::vector<std::string> firstPass = {
      "info*: " + resolved(digitaal), "text: .", "progress 1/2", "text: .",
      "info*: " + resolved(offset),   "text: .", "progress 2/2"};
  std::vector<std::string> expected = {"register", "crumb: Preparing"};
  expected.insert(expected.end(), firstPass.begin(), firstPass.end());
  // The new shop on the carrier's list is in no distribution: one warning, one ".".
  expected.insert(expected.end(), {"crumb: Processing", "text: ."});
  expected.insert(expected.end(), firstPass.begin(), firstPass.end());
  EXPECT_EQ(frameOf(result.messages), expected);
  // Comparing the whole vector also shows that no other shop was reported.
  EXPECT_EQ(linesStartingWith(result.messages, "warning: No request"),
            std::vector<std::string>{"warning: No request: : 3111, Fietsplein Zeist"});
  EXPECT_TRUE(linesStartingWith(result.messages, "error").empty());
  EXPECT_TRUE(linesStartingWith(result.messages, "exception").empty());
  // The worker port is closed with the run.
  EXPECT_FALSE(driver.abort());
}

TEST(JobRun, DryRunWritesGatheringPickListsAndCarrierListOnly) {
  ProjectCopy project;
  // A stack from an earlier run. Its survival shows that a dry run removes no outputs, and as the
  // only file found at the end it shows that none were added.
  const fs::path earlier = project.path / "stacks_A5_148x210_DZ_digitaal/STACK_earlier.pdf";
  fs::create_directories(earlier.parent_path());
  writeFile(earlier, "earlier output");
  JobDriver driver;
  // The Dutch locale changes the crumbs and the warning about the missing request, so the texts
  // expected below are Dutch. The dry-run line is the same in English.
  PellmoorWorkerParameters parameters = driver.parameters(project.path, "nl_NL");
  parameters.selected = distributionLists(project.path);
  parameters.dryRunPicklists = true;

  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");
  const std::vector<std::string> lines = describe(result.messages);
  ASSERT_GE(lines.size(), 2u);
  // The closing warning must be the very last line, after the run's final ".".
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"text: .", "warning: Dry-run picklists"}));
  EXPECT_EQ(linesStartingWith(result.messages, "crumb"),
            (std::vector<std::string>{"crumb: Voorbereiden", "crumb: Verwerken"}));
  // Three lists with one path line each. A full run would log six, as both passes announce every
  // list.
  EXPECT_EQ(linesStartingWith(result.messages, "info*").size(), 3u) << "no second pass";

  EXPECT_EQ(stacksBelow(project.path), std::vector<fs::path>{earlier}) << "nothing removed";
  for (const char* name :
       {"vergaarlijst.json", "vergaarlijst.txt", "picklists A5.pdf", "picklists A4_001.pdf"}) {
    // The files a dry run still has to write, checked by name so that a failure tells which is
    // missing.
    EXPECT_TRUE(fs::exists(project.path / "vergaren" / name)) << name;
  }
  EXPECT_TRUE(fs::exists(project.path / "Fietsplein_week05_adressen_unsorted.csv"));
  EXPECT_EQ(linesStartingWith(result.messages, "warning: Geen opvraag"),
            std::vector<std::string>{"warning: Geen opvraag: : 3111, Fietsplein Zeist"});
}

TEST(JobRun, AbortInTheFirstPassStopsBeforeAnyFurtherList) {
  ProjectCopy project;
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  parameters.selected = distributionLists(project.path);
  ASSERT_EQ(parameters.selected.size(), 3u);

  // The first list's pause lasts until the abort has been taken in.
  bool firstPause = true;
  // The pause callback runs inside the worker and holds it at the first list until the abort line
  // has been logged. Without that wait the worker could begin the second list before the abort
  // arrives. Later pauses return at once. The lambdas refer to local variables, so the run has to
  // end, through wait(), before this scope does.
  driver.start(parameters, [&](const PellmoorWorkerParameters& p) {
    PellmoorWorker(p, [&] {
      if (firstPause) driver.waitFor(isAbortLine);
      firstPause = false;
    }).run();
  });
  // The abort is sent only after the first list has been announced, when the worker is sure to be
  // running and able to receive it.
  ASSERT_TRUE(driver.waitFor(isBoldPath));
  EXPECT_TRUE(driver.abort());
  const JobDriver::Result result = driver.wait();

  ASSERT_EQ(errorText(result), "");
  // One path only: neither the second list nor a second pass was begun.
  EXPECT_EQ(linesStartingWith(result.messages, "info*"),
            std::vector<std::string>{"info*: " + resolved(parameters.selected[0])});
  EXPECT_EQ(linesStartingWith(result.messages, "error"),
            std::vector<std::string>{"error: Abort processing"});
  // The second crumb still appears, since the steps between the passes are carried out after an
  // abort.
  EXPECT_EQ(linesStartingWith(result.messages, "crumb"),
            (std::vector<std::string>{"crumb: Preparing", "crumb: Processing"}));
  // What was read is still gathered and picked; no list is processed again.
  EXPECT_TRUE(fs::exists(project.path / "vergaren/vergaarlijst.json"));
  EXPECT_TRUE(fs::exists(project.path / "vergaren/picklists A5.pdf"));
  EXPECT_TRUE(fs::exists(project.path / "Fietsplein_week05_adressen_unsorted.csv"));
  EXPECT_TRUE(stacksBelow(project.path).empty());
  // The second list was never read, so it has no gathering of its own.
  EXPECT_FALSE(
      fs::exists(project.path / "vergaren" / Vergaren::gatheringFileName(parameters.selected[1])));
}

TEST(JobRun, MissingFontEndsTheRunBeforeAnythingHappens) {
  // An engine package without its fonts, and a current folder without any.
  TestFolder folder;
  const fs::path package = folder.path() / "pkg_pdflib";
  fs::create_directories(package / "bin");
  // Links only the program into the new package, so the engine can be found but its fonts cannot.
  // The real location is read here, before the variable is overwritten below, and PKG_PDFLIB must
  // be set for this test.
  fs::create_directory_symlink(fs::path(std::getenv("PKG_PDFLIB")) / "bin/pdflib",
                               package / "bin/pdflib");
  setenv("PKG_PDFLIB", package.c_str(), 1);
  fs::create_directories(folder.path() / "work");
  // The current folder is changed to an empty one, so that no font can be picked up from where the
  // tests were started.
  fs::current_path(folder.path() / "work");
  ProjectCopy project;

  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  parameters.selected = distributionLists(project.path);
  const JobDriver::Result result = driver.run(parameters, withoutPauses());

  const std::string error = errorText(result);
  // Only the beginning is fixed, as the searched paths that follow depend on the machine.
  EXPECT_TRUE(
      error.starts_with("Font not found: Arial.ttf\n\n"
                        "Store the missing fonts in any of the following paths:\n* "))
      << error;
  // Shows that the search followed the changed variable to the new package.
  EXPECT_NE(error.find("* " + (package / "bin/fonts").string() + "\n"), std::string::npos) << error;
  EXPECT_TRUE(result.messages.empty()) << "not even a registration";
  EXPECT_FALSE(fs::exists(project.path / "vergaren"));
}

TEST(JobRun, FailingRunReleasesEverythingAndTheNextRunStartsClean) {
  ProjectCopy project;
  // The job's own temporary files, apart from the test's.
  TestFolder temporary;
  // Set after the project copy and this folder have been created, so whatever turns up in it comes
  // from the job.
  setenv("TMPDIR", temporary.path().c_str(), 1);
  const fs::path damaged = project.path / "kapot_verdeling.xlsx";
  // The content begins like a zip archive, as a real workbook does, but no workbook follows. The
  // run therefore fails while reading the file, not because it is absent.
  writeFile(damaged, "PK\x03\x04 not really a workbook");

  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  // The good list goes first, so the failure comes when the run is already under way and has
  // something to release.
  parameters.selected = {project.list("lentefolder"), damaged};
  const JobDriver::Result failed = driver.run(parameters, withoutPauses());
  EXPECT_NE(errorText(failed), "");
  EXPECT_NE(errorText(failed).find("kapot_verdeling.xlsx"), std::string::npos) << errorText(failed);
  EXPECT_EQ(frameOf(failed.messages).front(), "register");
  // The last path logged is that of the damaged file, so the run stopped there.
  EXPECT_EQ(linesStartingWith(failed.messages, "info*").back(), "info*: " + resolved(damaged));
  // The runner's abort after a failure finds the worker port closed.
  EXPECT_FALSE(driver.abort());
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "scratch folders left behind";

  // The same driver and parameters are used again, to show that the failure left nothing behind
  // that hinders a later run.
  parameters.selected = {project.list("lentefolder")};
  const JobDriver::Result next = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(next), "");
  EXPECT_EQ(describe(next.messages).front(), "register");
  // One list, announced once in each of the two passes.
  EXPECT_EQ(linesStartingWith(next.messages, "info*").size(), 2u);
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "scratch folders left behind";
}

// The summary page tells how many shops get the general package, and the pick lists put those
// shops first. With a count of 4, the pages 1 to 4 belong in the "algemeen" file and the rest in
// "filiaalSpecifiek", both in pick-list order.
TEST(JobRun, GeneralPackageShopsMakeTheGeneralCarrierList) {
  ProjectCopy project("Tovik/week05/lenteactie");
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  ASSERT_EQ(parameters.customer, Customer::Tovik);
  parameters.selected = distributionLists(project.path);
  parameters.dryRunPicklists = true;
  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");

  // The pick lists: the summary, then the general package's pages, then the rest.
  const std::vector<std::string> pages =
      pdf_files::pageWords(project.path / "vergaren/picklists A5.pdf");
  ASSERT_GE(pages.size(), 2u);
  const std::string summary = pages[0];
  const std::string counted = "Aantalalgemenepakketten:";
  const auto countAt = summary.find(counted);
  ASSERT_NE(countAt, std::string::npos) << summary;
  // stoul stops at the first character that is not a digit, so text after the number does no harm.
  // It throws when no number follows the label.
  const std::size_t general = std::stoul(summary.substr(countAt + counted.size()));
  ASSERT_GT(general, 0u);
  std::vector<std::string> pickListShops;
  // Starts at 1 because page 0 is the summary.
  for (std::size_t page = 1; page < pages.size(); ++page) {
    pickListShops.push_back(pages[page].substr(0, pages[page].find(',')));
  }

  std::map<std::string, std::string> addressOf;
  const std::vector<std::string> delivered =
      textLines(project.path / "Fietsplein_week05_adressen_unsorted.csv");
  for (std::size_t i = 1; i < delivered.size(); ++i) {
    addressOf[DpdAdres::fromLine(delivered[i]).shopNumber()] = delivered[i];
  }
  // Both files repeat the heading line, also when no shop follows.
  std::vector<std::string> algemeen = {delivered[0]};
  std::vector<std::string> specifiek = {delivered[0]};
  for (std::size_t i = 0; i < pickListShops.size(); ++i) {
    // Checked first, because operator[] would quietly add an empty line for an unknown shop.
    ASSERT_TRUE(addressOf.contains(pickListShops[i])) << pickListShops[i];
    (i < general ? algemeen : specifiek).push_back(addressOf[pickListShops[i]]);
  }
  EXPECT_EQ(textLines(project.path / "Fietsplein_week05_adressen_algemeen.csv"), algemeen);
  EXPECT_EQ(textLines(project.path / "Fietsplein_week05_adressen_filiaalSpecifiek.csv"), specifiek);
}

// The first run reads all lists and stores a gathering for each. The second reads only the middle
// one again and has to reach the same result with the stored gatherings of the others.
TEST(JobRun, UnselectedListsContributeTheirStoredGatherings) {
  ProjectCopy project;
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  parameters.selected = distributionLists(project.path);
  parameters.dryRunPicklists = true;
  ASSERT_EQ(errorText(driver.run(parameters, withoutPauses())), "");
  const std::string gathering = readText(project.path / "vergaren/vergaarlijst.json");
  const int pickListPages = pdfPages(project.path / "vergaren/picklists A5.pdf");

  // One list read again, the two others from their stored gatherings.
  parameters.unselected = {parameters.selected[0], parameters.selected[2]};
  // Has to come after the unselected lists are set, since those are taken from the full selection
  // that this line replaces.
  parameters.selected = {parameters.selected[1]};
  const JobDriver::Result again = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(again), "");
  // A single path line shows that the two unselected lists were not opened as lists again.
  EXPECT_EQ(linesStartingWith(again.messages, "info*").size(), 1u);
  EXPECT_EQ(pdfPages(project.path / "vergaren/picklists A5.pdf"), pickListPages);
  const std::string merged = readText(project.path / "vergaren/vergaarlijst.json");
  // Only the lengths are compared, as the lists are merged in another order and the texts may
  // differ in sequence.
  EXPECT_EQ(merged.size(), gathering.size()) << "the same shops and entries, in another order";
}

TEST(JobRun, WorkerEntryRefusesParametersOfAnotherApplication) {
  JobDriver driver;
  const PellmoorWorkerParameters parameters = driver.parameters("/nowhere");
  // Passes on just the port and the text in the base type, so the worker entry gets parameters
  // without the job's own fields. It must refuse them before it sends any message.
  const JobDriver::Result result = driver.run(parameters, [](const PellmoorWorkerParameters& p) {
    myWorkerCallback(WorkerParameters(p.sendPort, p.text));
  });
  EXPECT_EQ(errorText(result), "The production job needs PellmoorWorkerParameters");
  EXPECT_TRUE(result.messages.empty());
}

// Both runs are started before either is waited for, so they overlap in one process. A shared
// temporary file would show up as an error, an exception line or pages of the wrong project.
TEST(JobRun, TwoRunsAtOnceShareNoTemporaryFile) {
  ProjectCopy generic;
  ProjectCopy tovik("Tovik/week05/lenteactie");
  JobDriver first;
  JobDriver second;
  PellmoorWorkerParameters genericParameters = first.parameters(generic.path);
  genericParameters.selected = distributionLists(generic.path);
  PellmoorWorkerParameters tovikParameters = second.parameters(tovik.path);
  tovikParameters.selected = distributionLists(tovik.path);

  first.start(genericParameters, withoutPauses());
  second.start(tovikParameters, withoutPauses());
  const JobDriver::Result genericResult = first.wait();
  const JobDriver::Result tovikResult = second.wait();
  ASSERT_EQ(errorText(genericResult), "");
  ASSERT_EQ(errorText(tovikResult), "");
  EXPECT_TRUE(linesStartingWith(genericResult.messages, "exception").empty());
  EXPECT_TRUE(linesStartingWith(tovikResult.messages, "exception").empty());
  // Each pick list holds its own project's pages: plain, and grouped with a summary.
  const auto genericPages = pdf_files::pageWords(generic.path / "vergaren/picklists A5.pdf");
  const auto tovikPages = pdf_files::pageWords(tovik.path / "vergaren/picklists A5.pdf");
  ASSERT_FALSE(genericPages.empty());
  ASSERT_FALSE(tovikPages.empty());
  // The project without grouping has no summary, so finding this word on its first page would
  // point to mixed-up files.
  EXPECT_EQ(genericPages.front().find("Aantal"), std::string::npos) << genericPages.front();
  EXPECT_NE(tovikPages.front().find("Aantalalgemenepakketten:"), std::string::npos);
  // Compares numbers only and relies on both examples yielding equally many outputs. A shop or
  // list added to one of them alone can upset this.
  EXPECT_EQ(stacksBelow(generic.path).size(), stacksBelow(tovik.path).size());
}

// Three runs: on the first export, on a replacement and again without a new one. A new address
// file must take the place of the stored backup, while the already sorted file must not be taken
// for a new export.
TEST(JobRun, AddressListPutInPlaceBetweenRunsIsTheOneSorted) {
  ProjectCopy project;
  const fs::path addresses = project.path / "Fietsplein_week05_adressen.csv";
  const fs::path backup = project.path / "Fietsplein_week05_adressen_unsorted.csv";
  const std::vector<std::string> delivered = textLines(addresses);
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  parameters.selected = distributionLists(project.path);
  parameters.dryRunPicklists = true;
  const auto run = [&] {
    const JobDriver::Result result = driver.run(parameters, withoutPauses());
    EXPECT_EQ(errorText(result), "");
  };
  // Gives the shop numbers without the heading, sorted so that the order of the lines plays no
  // part in the comparison.
  const auto shops = [](const std::vector<std::string>& lines) {
    std::vector<std::string> numbers;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      numbers.push_back(DpdAdres::fromLine(lines[i]).shopNumber());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  run();
  // Two lines fewer than delivered: the heading, which shops() skips, and shop 3111, which no
  // distribution mentions.
  ASSERT_EQ(shops(textLines(addresses)).size(), delivered.size() - 2) << "3111 is dropped";

  // Next week's export: fewer shops, one address corrected, one shop new.
  const std::string corrected =
      "W06-3106;Fietsplein Hilversum;3106;Bedrijfsleider;Groest;12;;1211 EC;Hilversum;NL;;"
      "035 621 9050;hilversum@fietsplein.example;1;3,5;B2B;Drukwerk;;W06;08-02-2027";
  const std::string ede =
      "W06-3104;Fietsplein Ede;3104;Bedrijfsleider;Grotestraat;88;;6711 AN;Ede;NL;;0318 61 2045;"
      "ede@fietsplein.example;1;3,5;B2B;Drukwerk;;W06;08-02-2027";
  const std::string zeist =
      "W06-3111;Fietsplein Zeist;3111;Bedrijfsleider;Slotlaan;150;;3701 GM;Zeist;NL;;"
      "030 691 4401;zeist@fietsplein.example;1;3,5;B2B;Drukwerk;;W06;08-02-2027";
  // Written with CRLF line ends and a final one, unlike the backup expected below, which has plain
  // line feeds and no end of line after the last address.
  const std::string replacement =
      delivered[0] + "\r\n" + ede + "\r\n" + zeist + "\r\n" + corrected + "\r\n";
  writeFile(addresses, replacement);
  run();
  const std::vector<std::string> second = textLines(addresses);
  // Shop 3111 drops out again, and shops missing from the new export do not return from the old
  // one.
  EXPECT_EQ(shops(second), (std::vector<std::string>{"3104", "3106"}));
  // The corrected address has to appear literally, which it could not if the first backup had been
  // sorted again.
  EXPECT_NE(std::find(second.begin(), second.end(), corrected), second.end());
  EXPECT_EQ(readText(backup), delivered[0] + "\n" + ede + "\n" + zeist + "\n" + corrected);
  // The first backup is set aside, whole.
  const auto setAside = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(project.path)) {
      // The underscore after "unsorted" keeps the current backup, which ends in "_unsorted.csv",
      // out of the result.
      if (entry.path().filename().string().starts_with("Fietsplein_week05_adressen_unsorted_")) {
        files.push_back(entry.path());
      }
    }
    return files;
  };
  ASSERT_EQ(setAside().size(), 1u);
  EXPECT_EQ(textLines(setAside()[0]), delivered);

  // Nothing was delivered since the last run, so the sorted list, the backup and the number of
  // files set aside all have to stay as they are.
  run();
  EXPECT_EQ(textLines(addresses), second);
  EXPECT_EQ(readText(backup), delivered[0] + "\n" + ede + "\n" + zeist + "\n" + corrected);
  EXPECT_EQ(setAside().size(), 1u);
}

TEST(JobRun, AListWithAPathRowButNoHeaderRowLeavesTheOtherListsGoing) {
  ProjectCopy project;
  const fs::path headless = project.path / "kop_verdeling.tsv";
  // One row only: a path cell, with no header row below it to name print files.
  writeFile(headless, "\t@path+stacks\tpdf\n");
  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project.path);
  // The incomplete list goes first, so the other one can be gathered only if the run continues
  // past the error.
  parameters.selected = {headless, project.list("lentefolder")};
  parameters.dryRunPicklists = true;
  const JobDriver::Result result = driver.run(parameters, withoutPauses());
  ASSERT_EQ(errorText(result), "");
  EXPECT_EQ(linesStartingWith(result.messages, "error: "),
            std::vector<std::string>{"error: Sheet1: Error: the list ends before its header "
                                     "row, so it names no print files"});
  // Both lists are announced once, as a dry run makes a single pass.
  EXPECT_EQ(linesStartingWith(result.messages, "info*: ").size(), 2u);
  EXPECT_TRUE(fs::exists(project.path / "vergaren" /
                         Vergaren::gatheringFileName(project.list("lentefolder"))));
}
