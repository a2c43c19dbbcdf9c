// A file moved to another file system is on the disk before it takes its
// name there.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "ferrowin_test/disk_calls.h"
#include "pkg_core/file_extension.h"
#include "test_folders.h"

namespace {

TEST(FileSync, ACopyAcrossFileSystemsIsOnDiskBeforeItTakesItsName) {
  // Memory-backed /dev/shm is a file system of its own.
  TemporaryFolder disk;
  TemporaryFolder memory(TemporaryFolder::Parent{"/dev/shm"});
  struct stat diskStatus {};
  struct stat memoryStatus {};
  ASSERT_EQ(::stat(disk.path().c_str(), &diskStatus), 0);
  ASSERT_EQ(::stat(memory.path().c_str(), &memoryStatus), 0);
  ASSERT_NE(diskStatus.st_dev, memoryStatus.st_dev)
      << disk.path() << " and /dev/shm must be on different file systems";
  const std::string source = memory.file("STACK_1.pdf");
  const std::string target = disk.file("STACK_1.pdf");
  writeText(source, "%PDF-1.7 stack");

  ferrowin_test::DiskCalls calls;
  ASSERT_TRUE(FileExtension::renameSyncSafe(File(source), target));
  EXPECT_TRUE(calls.syncedBeforeRenamedOnto(target)) << ::testing::PrintToString(calls.calls());
  EXPECT_EQ(readText(target), "%PDF-1.7 stack");
}

}  // namespace
