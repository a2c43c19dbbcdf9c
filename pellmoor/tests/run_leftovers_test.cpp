#include "pellmoor/run_leftovers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pellmoor/run_outputs.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// The names a killed write leaves go; every other file stays, among them
// names that only look alike.
TEST(RunLeftovers, OnlyTheProgramsOwnTemporaryNamesAreRemoved) {
  const std::string removed[] = {
      ".vergaarlijst.json.a1B2c3",
      ".vergaarlijst.txt.Zz9yY8",
      ".Tovik_week03_adressen.csv.q1w2e3",
      ".kaarten_verdeling.tsv.000000",
      "imposition.pdf.Xy12Ab",
      "STACK_001204_A5 kaarten.pdf.abcDEF",
      "picklists A4_001.PDF.k9K9k9",
      ".STACK_1.pdf.3f2b8c1e-9d4a-4e5f-8a7b-0c1d2e3f4a5b.part",
  };
  const std::string kept[] = {
      "vergaarlijst.json",
      "STACK_1.pdf",
      ".gitignore",
      ".notes.md.a1B2c3",            // not a kind of file the program writes
      ".vergaarlijst.json.a1B2c",    // five characters
      ".vergaarlijst.json.a1B2c3d",  // seven
      ".vergaarlijst.json.a1-2c3",   // not letters and digits
      "vergaarlijst.json.a1B2c3",    // a text file's leftover is hidden
      "imposition.pdf.Xy12Ab.bak",
      "STACK_1.pdf.3f2b8c1e-9d4a-4e5f-8a7b-0c1d2e3f4a5b.part",   // not hidden
      ".STACK_1.pdf.3f2b8c1e-9d4a-1e5f-8a7b-0c1d2e3f4a5b.part",  // not a random uuid
      ".STACK_1.pdf.3F2B8C1E-9D4A-4E5F-8A7B-0C1D2E3F4A5B.part",  // not as written
  };
  TestFolder folder;
  std::set<std::string> expected;
  for (const std::string& name : removed) folder.write("out/" + name, "x");
  for (const std::string& name : kept) {
    folder.write("out/" + name, "x");
    expected.insert(name);
  }
  // Folders and files below stay whatever their names.
  fs::create_directories(folder.file("out/.sub.json.a1B2c3"));
  folder.write("out/sub/.vergaarlijst.json.a1B2c3", "x");
  expected.insert({".sub.json.a1B2c3", "sub"});

  RunLeftovers::removeFrom(folder.file("out"));
  EXPECT_EQ(namesIn(folder.file("out")), expected);
  EXPECT_TRUE(fs::exists(folder.file("out/sub/.vergaarlijst.json.a1B2c3")));

  RunLeftovers::removeFrom(folder.file("missing"));
  EXPECT_FALSE(fs::exists(folder.file("missing")));
}

// An output folder is freed of leftovers once per run, whether its stacks
// are removed or not (a dry run).
TEST(RunLeftovers, RunOutputsFreeEachFolderOncePerRun) {
  TestFolder folder;
  folder.write("out/.STACK_1.pdf.3f2b8c1e-9d4a-4e5f-8a7b-0c1d2e3f4a5b.part", "x");
  RunOutputs run;
  run.removePreviousOutput(Directory(folder.file("out").string()), true);
  EXPECT_TRUE(namesIn(folder.file("out")).empty());

  // What appears later in the same run is this run's own.
  folder.write("out/STACK_2.pdf.a1B2c3", "being written");
  run.removePreviousOutput(Directory(folder.file("out").string()), false);
  run.removeLeftovers(folder.file("out/../out"));
  EXPECT_EQ(namesIn(folder.file("out")), std::set<std::string>{"STACK_2.pdf.a1B2c3"});
}

}  // namespace
