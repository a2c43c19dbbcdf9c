#include "pellmoor/run_scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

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
    EXPECT_EQ(fs::status(first.path()).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directories(first.path() / "sub");
    std::ofstream(first.path() / "sub" / "left.pdf") << "x";
    kept = first.path();
  }
  EXPECT_FALSE(fs::exists(kept));

  try {
    RunScratchFolder folder(parent.path());
    thrownThrough = folder.path();
    folder.createFile("STACK_1.pdf");
    throw std::runtime_error("a step of the run fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(thrownThrough.empty());
  EXPECT_FALSE(fs::exists(thrownThrough));
}

TEST(RunScratchFolder, EqualNamesGetFilesOfTheirOwn) {
  TestFolder parent;
  RunScratchFolder folder(parent.path());
  struct Case {
    std::string name;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"picklists A5.pdf", "picklists A5.pdf"},
      {"picklists A5.pdf", "picklists A5-2.pdf"},
      {"sub/picklists A5.pdf", "picklists A5-3.pdf"},  // only the last part counts
      {"overzicht", "overzicht"},
      {"overzicht", "overzicht-2"},
  };
  for (const auto& c : cases) {
    const fs::path created = folder.createFile(c.name);
    EXPECT_EQ(created, folder.path() / c.expected) << c.name;
    EXPECT_TRUE(fs::is_regular_file(created)) << c.name;
  }
}

TEST(RunScratchFolder, ParallelRunsNeverShareAFile) {
  TestFolder parent;
  RunScratchFolder shared(parent.path());
  constexpr int kThreads = 8;
  constexpr int kFilesEach = 25;
  std::vector<std::vector<fs::path>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kFilesEach; ++i) made[t].push_back(shared.createFile("STACK_1.pdf"));
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<fs::path> distinct;
  for (const auto& files : made) distinct.insert(files.begin(), files.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kFilesEach));
}

}  // namespace
