/*
 * Checks the life of a RunScratchFolder: it is made under a parent folder, hands out file names
 * that do not clash, and is removed with its contents when the object goes out of scope.
 * removeAbandoned clears away folders whose names carry the number of a process that has ended. In
 * the tests the parent is declared first and so outlives the scratch folders made in it.
 */
#include "pellmoor/run_scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "pkg_core/number_text.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(RunScratchFolder, IsPrivateUniqueAndRemovedOnEveryPath) {
  TestFolder parent;
  fs::path kept;
  fs::path thrownThrough;
  {
    RunScratchFolder first(parent.path());
    RunScratchFolder second(parent.path());
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(first.path().parent_path(), parent.path());
    // Full rights for the owner and none for group or others, that is mode 0700.
    EXPECT_EQ(fs::status(first.path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // A file in a subfolder makes sure that the removal has to go through the whole tree, not just
    // an empty folder.
    fs::create_directories(first.path() / "sub");
    std::ofstream(first.path() / "sub" / "left.pdf") << "x";
    kept = first.path();
  }
  EXPECT_FALSE(fs::exists(kept));

  try {
    RunScratchFolder folder(parent.path());
    thrownThrough = folder.path();
    std::ofstream(folder.reserveFile("STACK_1.pdf")) << "x";
    throw std::runtime_error("a step of the run fails");
  } catch (const std::runtime_error&) {
  }
  // Without this check the next one would prove nothing: an empty path does not exist either, so
  // it would pass even if no folder had been made.
  EXPECT_FALSE(thrownThrough.empty());
  EXPECT_FALSE(fs::exists(thrownThrough));
}

// reserveFile hands out a path without creating the file, so it has to remember the names it gave
// as well as look at the disk. A number goes before the extension, and "overzicht", already on
// disk, starts at "-2".
TEST(RunScratchFolder, EqualNamesGetFilesOfTheirOwn) {
  TestFolder parent;
  RunScratchFolder folder(parent.path());
  // A file already in the folder keeps its name to itself.
  std::ofstream(folder.path() / "overzicht") << "x";
  struct Case {
    std::string name;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"picklists A5.pdf", "picklists A5.pdf"},
      {"picklists A5.pdf", "picklists A5-2.pdf"},
      {"sub/picklists A5.pdf", "picklists A5-3.pdf"},  // only the last part counts
      {"overzicht", "overzicht-2"},
      {"overzicht", "overzicht-3"},
  };
  for (const auto& c : cases) {
    const fs::path reserved = folder.reserveFile(c.name);
    EXPECT_EQ(reserved, folder.path() / c.expected) << c.name;
    EXPECT_FALSE(fs::exists(reserved)) << c.name;
  }
}

TEST(RunScratchFolder, ParallelRunsNeverShareAFile) {
  TestFolder parent;
  RunScratchFolder shared(parent.path());
  constexpr int kThreads = 8;
  constexpr int kFilesEach = 25;
  // Sized beforehand so that a thread appends to its own vector alone and needs no lock; t is
  // captured by value because the loop goes on changing it.
  std::vector<std::vector<fs::path>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kFilesEach; ++i) made[t].push_back(shared.reserveFile("STACK_1.pdf"));
    });
  }
  for (auto& thread : threads) thread.join();
  // A set drops equal paths, so 8 * 25 = 200 distinct ones means that no name was given twice.
  std::set<fs::path> distinct;
  for (const auto& files : made) distinct.insert(files.begin(), files.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kFilesEach));
}

// A crashed run's folder goes; a folder of a running process, this process's
// own included, and anything else in the temporary folder stay.
TEST(RunScratchFolder, OnlyFoldersOfEndedProcessesAreRemoved) {
  // Gives the number of a process that has surely ended: the child exits at once, and waitpid
  // clears its entry, which would otherwise remain as a zombie. _exit leaves the exit handlers and
  // buffers copied from the test process alone.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string ended = intToText(child);
  const std::string running = intToText(::getppid());

  TestFolder parent;
  RunScratchFolder own(parent.path());
  const std::string removed[] = {"pellmoor-run-" + ended + "-a1B2c3",
                                 "pellmoor-run-" + ended + "-ZZZZZZ"};
  // In turn: a parent process that still runs, a suffix of five characters, no process number,
  // text after the suffix, and another prefix.
  const std::string kept[] = {"pellmoor-run-" + running + "-a1B2c3",
                              "pellmoor-run-" + ended + "-a1B2c", "pellmoor-run-a1B2c3",
                              "pellmoor-run-" + ended + "-a1B2c3-copy",
                              "other-" + ended + "-a1B2c3"};
  for (const std::string& name : removed) parent.write(name + "/STACK_1.pdf", "x");
  for (const std::string& name : kept) parent.write(name + "/STACK_1.pdf", "x");
  // A file of a scratch folder's name is no scratch folder.
  parent.write("pellmoor-run-" + ended + "-f1le00", "x");

  RunScratchFolder::removeAbandoned(parent.path());
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(parent.file(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(parent.file(name))) << name;
  EXPECT_TRUE(fs::exists(parent.file("pellmoor-run-" + ended + "-f1le00")));
  EXPECT_TRUE(fs::exists(own.path()));
}

}  // namespace
