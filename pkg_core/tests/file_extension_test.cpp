/*
 * Checks the path functions for files and folders, then the functions that move and delete files
 * on disk. The path tests compare text, and most of their paths need not exist. The move tests
 * work in temporary folders and cover a plain rename, a copy between two file systems, a target
 * that is the source itself, and failures. Their common rule is that a failed move keeps the
 * source.
 */
#include "pkg_core/file_extension.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_folders.h"

namespace fs = std::filesystem;

namespace {

// A ".." removes the name before it, and one with nothing left to remove is kept, even at the
// root: in "/a/../../x" the first cancels "a" and the second stays, giving "/../x". Names such as
// "..." are ordinary.
TEST(FileExtensionTest, ResolvedPathNormalises) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/./b//c/", "/a/b/c"},
      {"/a/b/../c", "/a/c"},
      {"/a/..", "/"},
      {"/", "/"},
      {"/../x", "/../x"},
      {"/a/../../x", "/../x"},
      {"/../../x", "/../../x"},
      {"//a///b", "/a/b"},
      {"/a/b/c/../../d", "/a/d"},
      {"/a/.../b", "/a/.../b"},
      {"/a/,,/b", "/a/,,/b"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(FileExtension::resolvedPath(File(path)), expected) << path;
    EXPECT_EQ(DirectoryExtension::resolvedPath(Directory(path)), expected) << path;
  }
}

TEST(FileExtensionTest, ResolvedPathOfRelativePathsUsesTheWorkingFolder) {
  TemporaryFolder folder;
  fs::create_directory(folder.path() / "w");
  WorkingFolder working(folder.path() / "w");
  const std::string w = (folder.path() / "w").string();
  // No "x" exists in the folder, so the ".." has to be resolved in the text and not by asking the
  // disk.
  EXPECT_EQ(FileExtension::resolvedPath(File("x/../y")), w + "/y");
  EXPECT_EQ(FileExtension::resolvedPath(File(".")), w);
  EXPECT_EQ(DirectoryExtension::resolvedDir(Directory("..")).path(), folder.path().string());
}

TEST(FileExtensionTest, BuildsPaths) {
  // Joining puts the child's text under the parent even when the child is absolute. One slash is
  // kept at the seam, but a doubled slash in the child survives because nothing is normalised.
  EXPECT_EQ(FileExtension::withParent(File("b.pdf"), Directory("/out/")).path(), "/out/b.pdf");
  EXPECT_EQ(FileExtension::withParent(File("/a/b"), Directory("/c")).path(), "/c/a/b");
  EXPECT_EQ(FileExtension::withParent(File("//b"), Directory("/c")).path(), "/c//b");
  // The suffix goes before the last dot only, so "archive.tar.gz" keeps "gz" as its extension;
  // without a dot it goes to the end.
  EXPECT_EQ(FileExtension::withSuffix(File("/p/report.csv"), "_old").path(), "/p/report_old.csv");
  EXPECT_EQ(FileExtension::withSuffix(File("/p/archive.tar.gz"), "_x").path(),
            "/p/archive.tar_x.gz");
  EXPECT_EQ(FileExtension::withSuffix(File("/p/README"), "_x").path(), "/p/README_x");
  // The new extension may come with or without its dot. A name without an extension gains one.
  EXPECT_EQ(FileExtension::changeExtension(File("/p/notes.gui"), "log").path(), "/p/notes.log");
  EXPECT_EQ(FileExtension::changeExtension(File("/p/notes.gui"), ".log").path(), "/p/notes.log");
  EXPECT_EQ(FileExtension::changeExtension(File("/p/README"), "txt").path(), "/p/README.txt");
  // A bare file name comes back with "./" in front, since its parent folder is written out.
  EXPECT_EQ(FileExtension::changeExtension(File("a.b.c"), "d").path(), "./a.b.d");
  EXPECT_EQ(FileExtension::changeExtension(File("/x.pdf"), "log").path(), "/x.log");
  EXPECT_EQ(DirectoryExtension::withParent(Directory("b/c"), Directory("/a/")).path(), "/a/b/c");
  // The child's ".." is left in the path; resolving it is a separate step.
  EXPECT_EQ(DirectoryExtension::withChild(Directory("/a"), "../b").path(), "/a/../b");
  EXPECT_TRUE(DirectoryExtension::isRelative(Directory("a/b")));
  EXPECT_FALSE(DirectoryExtension::isRelative(Directory("/a")));
}

TEST(FileExtensionTest, NamesAndExtensions) {
  struct Case {
    const char* path;
    const char* name;
    const char* baseName;
    const char* extension;
  };
  // The last dot divides the name, even when it comes first or last: ".bashrc" has an empty base
  // name, and "name." has an empty extension. Backslashes separate folders too.
  const Case cases[] = {
      {"/p/a.tar.gz", "a.tar.gz", "a.tar", "gz"},       {"README", "README", "README", ""},
      {"/h/.bashrc", ".bashrc", "", "bashrc"},          {"/p/name.", "name.", "name", ""},
      {"C:\\dir\\file.pdf", "file.pdf", "file", "pdf"}, {"/p/x.tar.gz", "x.tar.gz", "x.tar", "gz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExtension::getName(File(c.path)), c.name) << c.path;
    EXPECT_EQ(FileExtension::getName(File(c.path), false), c.baseName) << c.path;
    EXPECT_EQ(FileExtension::getExtension(File(c.path)), c.extension) << c.path;
  }
  EXPECT_EQ(FileExtension::getPathSeparator(File("C:\\dir")), "\\");
  EXPECT_EQ(FileExtension::getPathSeparator(File("a/b")), "/");
  // A trailing slash does not change a folder's name, and the root's name is empty.
  const std::pair<const char*, const char*> folders[] = {
      {"/a/b", "b"}, {"/a/b/", "b"}, {"b", "b"}, {"/", ""}};
  for (const auto& [path, name] : folders) {
    EXPECT_EQ(DirectoryExtension::getName(Directory(path)), name) << path;
  }
}

TEST(FileExtensionTest, HiddenPaths) {
  // The file name itself is not hidden here; a dot at the start of a folder above it is enough.
  EXPECT_TRUE(FileExtension::isHidden(File("/home/u/.cache/x.pdf")));
  EXPECT_TRUE(FileExtension::isHidden(File("/p/__MACOSX/x.pdf")));
  EXPECT_FALSE(FileExtension::isHidden(File("/p/x.pdf")));
  EXPECT_FALSE(FileExtension::isHidden(File("/p/./x.pdf")));  // resolved first
  EXPECT_TRUE(FileExtension::isNotHidden(File("/p/x.pdf")));
}

TEST(FileExtensionTest, RenameSyncSafeMovesTheFile) {
  TemporaryFolder folder;
  const std::string source = folder.file("a.pdf");
  const std::string target = folder.file("b.pdf");
  writeText(source, "content");
  writeText(target, "old");
  // The inode is noted before the move so that a rename can be told from a copy, which would get a
  // new one.
  struct stat before {};
  ASSERT_EQ(::stat(source.c_str(), &before), 0);
  EXPECT_TRUE(FileExtension::renameSyncSafe(File(source), target));
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(readText(target), "content");
  // On one file system the file itself takes the new name; nothing is copied.
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  // A missing source is reported by false, not by an exception, and leaves no target behind.
  EXPECT_FALSE(FileExtension::renameSyncSafe(File(folder.file("missing.pdf")), folder.file("c")));
  EXPECT_FALSE(fs::exists(folder.file("c")));
}

TEST(FileExtensionTest, RenameSyncSafeCopiesAcrossFileSystems) {
  const FoldersOnTwoFileSystems folders;
  // On a single file system the move would be a plain rename and the copying would go untested, so
  // the test stops here.
  ASSERT_TRUE(folders.apart());
  const TemporaryFolder& disk = folders.disk;
  const TemporaryFolder& memory = folders.memory;

  // Both directions are tried, each onto a target that already exists.
  const std::pair<std::string, std::string> moves[] = {
      {memory.file("a.pdf"), disk.file("a.pdf")},
      {disk.file("b.pdf"), memory.file("b.pdf")},
  };
  for (const auto& [source, target] : moves) {
    // The source path is part of the content, so a target left over from elsewhere cannot pass for
    // the moved file.
    writeText(source, "content of " + source);
    writeText(target, "old");
    EXPECT_TRUE(FileExtension::renameSyncSafe(File(source), target)) << source;
    EXPECT_EQ(readText(target), "content of " + source);
    EXPECT_FALSE(fs::exists(source)) << source;
  }
}

// A copy across file systems that breaks off (here at the process's file
// size limit, as on a full disk) leaves the target as it was, no partial
// file beside it, and the source in place.
TEST(FileExtensionTest, RenameSyncSafeAcrossFileSystemsNeverLeavesAPartialTarget) {
  TemporaryFolder disk;
  TemporaryFolder memory(TemporaryFolder::Parent{"/dev/shm"});
  const std::string source = memory.file("a.pdf");
  const std::string target = disk.file("a.pdf");
  // At 256 KiB the content is four times the limit set below, so the copy fails after part of it
  // could be written. Both files are prepared before the limit applies.
  const std::string content(256 * 1024, 'x');
  writeText(source, content);
  writeText(target, "old");

  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlim_t before = limit.rlim_cur;
  // The default action of SIGXFSZ ends the process; when it is ignored, the write fails with an
  // error that the move can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays, so the old value can be restored without
  // special rights.
  limit.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_THROW(FileExtension::renameSyncSafe(File(source), target), fs::filesystem_error);
  // The limit holds for the whole process and would also hit files written by later tests, so it
  // is lifted before the checks.
  limit.rlim_cur = before;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(readText(target), "old");
  // Comparing inside EXPECT_TRUE keeps a failure from printing 256 KiB of text.
  EXPECT_TRUE(readText(source) == content) << "the source changed";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Listing the folder finds a leftover temporary file under whatever name it was given.
  EXPECT_EQ(names, std::vector<std::string>{"a.pdf"});
}

TEST(FileExtensionTest, RenameSyncSafeOntoItselfKeepsTheFile) {
  TemporaryFolder folder;
  const std::string source = folder.file("a.pdf");
  writeText(source, "content");
  fs::create_symlink(source, folder.file("link.pdf"));
  fs::create_directory(folder.path() / "sub");
  // Four spellings of one file. Comparing the path texts would miss three of them, and copying
  // then deleting the source would lose the content.
  const std::string sameTargets[] = {
      source,
      (folder.path() / "." / "a.pdf").string(),
      (folder.path() / "sub" / ".." / "a.pdf").string(),
      folder.file("link.pdf"),
  };
  for (const std::string& target : sameTargets) {
    EXPECT_TRUE(FileExtension::renameSyncSafe(File(source), target)) << target;
    // The source is read again after each move, because the next spelling needs it to be there
    // still.
    EXPECT_EQ(readText(source), "content") << target;
  }
  // Two relative spellings are compared from inside the folder.
  WorkingFolder working(folder.path());
  EXPECT_TRUE(FileExtension::renameSyncSafe(File("a.pdf"), "./a.pdf"));
  EXPECT_EQ(readText(source), "content");
}

TEST(FileExtensionTest, RenameSyncSafeKeepsTheSourceWhenTheCopyFails) {
  TemporaryFolder folder;
  const std::string source = folder.file("a.pdf");
  writeText(source, "content");
  // The target's folder does not exist, so the move cannot succeed; unlike a missing source, this
  // throws.
  EXPECT_THROW(FileExtension::renameSyncSafe(File(source), folder.file("no/such/folder/b.pdf")),
               fs::filesystem_error);
  EXPECT_EQ(readText(source), "content");
}

TEST(FileExtensionTest, DeleteSyncIfExists) {
  TemporaryFolder folder;
  const std::string path = folder.file("x.txt");
  writeText(path, "x");
  // The first call deletes the file, so the second finds nothing and returns false.
  EXPECT_TRUE(FileExtension::deleteSyncIfExists(File(path)));
  EXPECT_FALSE(FileExtension::deleteSyncIfExists(File(path)));
  // A folder is refused with false and stays on disk.
  EXPECT_FALSE(FileExtension::deleteSyncIfExists(File(folder.path().string())));  // a folder
  EXPECT_TRUE(fs::exists(folder.path()));
}

}  // namespace
