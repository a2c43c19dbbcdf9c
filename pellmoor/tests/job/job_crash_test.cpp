// The job killed (SIGKILL) at moments of each of its phases, each time in a
// child process of its own, and then run to its end: no output is damaged or
// lost on the way, and the complete run leaves exactly what a run on an
// untouched project leaves, in the project and in the temporary folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "job_test_support.h"
#include "pellmoor/job_driver.h"

using namespace job_test;

namespace {

const fs::path kGeneric = fs::path(PELLMOOR_EXAMPLES) / "2027/Fietsplein/week05/lenteactie";
const char* const kCarrierList = "Fietsplein_week05_adressen.csv";

// Where a run is killed: after the message `line` of the first pass or of
// the rest of the run (from the pick lists on), and `delay` later.
struct KillPoint {
  bool afterFirstPass;
  std::string line;
  std::chrono::milliseconds delay;
};

struct Project {
  Project() : path(folder.path()) { fs::copy(kGeneric, path, fs::copy_options::recursive); }
  PellmoorWorkerParameters parameters(const JobDriver& driver) const {
    PellmoorWorkerParameters parameters = driver.parameters(path);
    for (const fs::path& list : distributionLists(path)) {
      const std::string name = list.filename().string();
      if (name.starts_with("lentefolder") || name.starts_with("affiches")) {
        parameters.selected.push_back(list);
      }
    }
    return parameters;
  }
  TestFolder folder;
  fs::path path;
};

// Runs the job in a child process and kills that process at the point.
// Answers how the child ended.
::testing::AssertionResult killedAt(const Project& project, const KillPoint& point) {
  const pid_t child = ::fork();
  if (child < 0) return ::testing::AssertionFailure() << "fork failed";
  if (child == 0) {
    JobDriver driver;
    driver.start(project.parameters(driver), withoutPauses());
    bool pickLists = false;
    const bool reached = driver.waitFor([&](const RunnerMessage& message) {
      const std::string line = describeMessage(message);
      if (line == "crumb: Processing") pickLists = true;
      return pickLists == point.afterFirstPass && line == point.line;
    });
    if (!reached) ::_exit(2);
    std::this_thread::sleep_for(point.delay);
    ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the run was not killed at " << point.line << " (exit " << WEXITSTATUS(status)
         << "): it never got there or ended first";
}

// The files below the folder, relative to it.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

// Every PDF under its final name is complete: it starts as a PDF and ends
// with its end-of-file marker.
void expectWholePdfs(const fs::path& folder, const std::string& when) {
  for (const fs::path& pdf : pdfsBelow(folder)) {
    const std::string bytes = readText(pdf);
    const std::size_t end = bytes.find_last_not_of("\r\n ");
    EXPECT_TRUE(bytes.starts_with("%PDF-") && end != std::string::npos && end >= 4 &&
                bytes.compare(end - 4, 5, "%%EOF") == 0)
        << pdf << " is damaged " << when;
  }
}

TEST(JobCrash, KilledRunsLeaveNoDamageAndTheNextRunCleansUp) {
  const fs::path temporary = fs::temp_directory_path();
  const std::set<std::string> temporaryBefore = namesIn(temporary);

  // The kills come first: this process forks before it runs a job itself.
  Project project;
  const KillPoint points[] = {
      {false, "progress 1/2", std::chrono::milliseconds(0)},
      {false, "progress 2/2", std::chrono::milliseconds(5)},
      {true, "crumb: Processing", std::chrono::milliseconds(0)},
      {true, "crumb: Processing", std::chrono::milliseconds(20)},
      {true, "crumb: Processing", std::chrono::milliseconds(80)},
      {true, "progress 1/2", std::chrono::milliseconds(0)},
      {true, "progress 1/2", std::chrono::milliseconds(30)},
      {true, "progress 2/2", std::chrono::milliseconds(10)},
  };
  for (const KillPoint& point : points) {
    const std::string when =
        "after a kill at " + point.line +
        (point.afterFirstPass ? " after the first pass" : " of the first pass");
    ASSERT_TRUE(killedAt(project, point));
    expectWholePdfs(project.path, when);
  }

  Project untouched;
  {
    JobDriver driver;
    ASSERT_EQ(errorText(driver.run(untouched.parameters(driver), withoutPauses())), "");
  }
  const std::set<std::string> expected = filesBelow(untouched.path);

  // A kill in the midst of a write leaves the file under its temporary name;
  // those moments are too short to hit by timing, so they are laid down as
  // such a kill leaves them. The operator's own files stay.
  const std::string leftovers[] = {
      "vergaren/.vergaarlijst.json.k1lLed",
      "vergaren/.vergaarlijst.txt.k1lLed",
      "vergaren/.lentefolder_A5_148x210_DZ_digitaal_vergaarlijst.json.k1lLed",
      "vergaren/imposition.pdf.k1lLed",
      "vergaren/picklists A4_001.pdf.k1lLed",
      ".Fietsplein_week05_adressen.csv.k1lLed",
      "..Fietsplein_week05_adressen.csv.fingerprint.k1lLed",
      "stacks_A5_148x210_DZ_digitaal/STACK_3101_lentefolder_A5.pdf.k1lLed",
      "stacks_A5_148x210_DZ_digitaal/.STACK_3102_lentefolder_A5.pdf."
      "3f2b8c1e-9d4a-4e5f-8a7b-0c1d2e3f4a5b.part",
      "drukken_EZ_offset/.DRUKKEN_EZ_OFFSET_affiche_A3_297x420 - 185 x drukken.pdf."
      "0c1d2e3f-4a5b-4e5f-9a7b-3f2b8c1e9d4a.part",
      "topvellen_A5_148x210/.TOPVEL_Algemeen_pakket_4x printen.pdf."
      "9d4a4e5f-8a7b-4c1d-ae3f-4a5b3f2b8c1e.part",
  };
  for (const std::string& name : leftovers) writeFile(project.path / name, "%PDF-1.7 cut off");
  const std::string operatorFiles[] = {"vergaren/notities.txt", "vergaren/.notities.md.k1lLed",
                                       "drukken_EZ_offset/proef.pdf.bak"};
  std::set<std::string> expectedAfterKills = expected;
  for (const std::string& name : operatorFiles) {
    writeFile(project.path / name, "kept");
    expectedAfterKills.insert(name);
  }

  JobDriver driver;
  const JobDriver::Result result = driver.run(project.parameters(driver), withoutPauses());
  ASSERT_EQ(errorText(result), "");
  EXPECT_TRUE(linesStartingWith(result.messages, "exception").empty());
  EXPECT_EQ(filesBelow(project.path), expectedAfterKills);
  expectWholePdfs(project.path, "after the complete run");
  for (const fs::path& pdf : pdfsBelow(project.path)) EXPECT_TRUE(passesQpdfCheck(pdf));
  // No address is lost: the list as delivered is kept beside the sorted one.
  EXPECT_EQ(textLines(project.path / "Fietsplein_week05_adressen_unsorted.csv"),
            textLines(kGeneric / kCarrierList));
  // The temporary folder holds the two project copies and nothing else.
  std::set<std::string> temporaryAfter = temporaryBefore;
  for (const Project* copy : {&untouched, &project}) {
    temporaryAfter.insert(fs::relative(copy->path, temporary).begin()->string());
  }
  EXPECT_EQ(namesIn(temporary), temporaryAfter);
}

}  // namespace
