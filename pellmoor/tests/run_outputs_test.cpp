#include "pellmoor/run_outputs.h"

#include <gtest/gtest.h>

#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// Two distribution lists of one run write into the same output folder: the
// second list's clean-up must not delete what the first has just written.
TEST(RunOutputs, AFolderIsCleanedOncePerRunAndNeverOfTheRunsOwnFiles) {
  TestFolder project("project");
  const fs::path out = project.path() / "out";
  project.write("out/STACK_old.pdf", "earlier run");
  project.write("out/DRUKKEN_old.pdf", "earlier run");

  RunOutputs run;
  run.removePreviousOutput(Directory(out.string()), false);  // first list, first pass
  EXPECT_FALSE(fs::exists(out / "STACK_old.pdf"));
  EXPECT_FALSE(fs::exists(out / "DRUKKEN_old.pdf"));

  project.write("out/STACK_first_list.pdf", "this run");
  run.recordWritten(File((out / "STACK_first_list.pdf").string()));
  project.write("out/STACK_stray.pdf", "appeared later");
  // The second list names the folder in another spelling.
  run.removePreviousOutput(Directory((project.path() / "out/../out/").string()), false);
  EXPECT_TRUE(fs::exists(out / "STACK_first_list.pdf"));
  EXPECT_TRUE(fs::exists(out / "STACK_stray.pdf"));
}

TEST(RunOutputs, AFolderCleanedLateKeepsWhatTheRunWrote) {
  TestFolder project("project");
  const fs::path sub = project.path() / "out/sub";
  // A stack of one list named "sub/STACK_a.pdf" lands in another list's
  // output folder before that folder is cleaned.
  project.write("out/sub/STACK_a.pdf", "this run");
  project.write("out/sub/STACK_old.pdf", "earlier run");
  RunOutputs run;
  run.recordWritten(File((project.path() / "out/./sub/STACK_a.pdf").string()));
  EXPECT_TRUE(run.wasWritten(File((sub / "STACK_a.pdf").string())));
  run.removePreviousOutput(Directory(sub.string()), false);
  EXPECT_TRUE(fs::exists(sub / "STACK_a.pdf"));
  EXPECT_FALSE(fs::exists(sub / "STACK_old.pdf"));
}

TEST(RunOutputs, DryRunAndMissingFoldersRemoveNothing) {
  TestFolder project("project");
  const fs::path out = project.path() / "out";
  project.write("out/STACK_old.pdf", "earlier run");
  RunOutputs run;
  run.removePreviousOutput(Directory(out.string()), true);
  EXPECT_TRUE(fs::exists(out / "STACK_old.pdf"));
  run.removePreviousOutput(std::nullopt, false);
  // A folder that does not exist yet counts as cleaned: what appears there
  // later belongs to this run.
  const fs::path later = project.path() / "later";
  run.removePreviousOutput(Directory(later.string()), false);
  project.write("later/STACK_1.pdf", "this run");
  run.removePreviousOutput(Directory(later.string()), false);
  EXPECT_TRUE(fs::exists(later / "STACK_1.pdf"));
  // A dry run did not count as the clean-up of the folder.
  run.removePreviousOutput(Directory(out.string()), false);
  EXPECT_FALSE(fs::exists(out / "STACK_old.pdf"));
}

}  // namespace
