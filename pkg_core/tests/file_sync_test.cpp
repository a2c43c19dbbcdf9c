// A file moved to another file system is on the disk before it takes its
// name there.
#include <gtest/gtest.h>

#include <string>

#include "ferrowin_test/disk_calls.h"
#include "pkg_core/file_extension.h"
#include "test_folders.h"

namespace {

TEST(FileSync, ACopyAcrossFileSystemsIsOnDiskBeforeItTakesItsName) {
  const FoldersOnTwoFileSystems folders;
  ASSERT_TRUE(folders.apart());
  const std::string source = folders.memory.file("STACK_1.pdf");
  const std::string target = folders.disk.file("STACK_1.pdf");
  writeText(source, "%PDF-1.7 stack");

  ferrowin_test::DiskCalls calls;
  ASSERT_TRUE(FileExtension::renameSyncSafe(File(source), target));
  EXPECT_TRUE(calls.syncedBeforeRenamedOnto(target)) << ::testing::PrintToString(calls.calls());
  EXPECT_EQ(readText(target), "%PDF-1.7 stack");
}

}  // namespace
