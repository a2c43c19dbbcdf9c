/*
 * Runs the replacement in a scratch folder, once with success and once with failures, and counts
 * the folder's entries afterwards to show that no temporary file is left.
 */
#include "pkg_core_ui/kiv_file_replace.h"

#include <gtest/gtest.h>

#include "scratch.h"

namespace fs = std::filesystem;

TEST(KivReplaceFileContent, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
  ScratchFolder folder;
  fs::path file = folder.path() / "run.log";
  // Longer than the new content, so a leftover tail would show.
  writeText(file, "an older and much longer content\n");
  kivReplaceFileContent(file, "new\n", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readText(file), "new\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Empty content is valid and must leave an empty file, not the old one.
  kivReplaceFileContent(file, "", fs::perms::owner_all);
  EXPECT_EQ(readText(file), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(KivReplaceFileContent, FailureThrowsAndKeepsTheOldFile) {
  ScratchFolder folder;
  // The folder does not exist, so the temporary file cannot be created.
  EXPECT_THROW(
      kivReplaceFileContent(folder.path() / "missing" / "x.txt", "x", fs::perms::owner_all),
      fs::filesystem_error);
  // A folder in the file's place: the rename fails, the temporary file goes.
  fs::create_directory(folder.path() / "taken");
  writeText(folder.path() / "taken" / "keep", "kept");
  EXPECT_THROW(kivReplaceFileContent(folder.path() / "taken", "x", fs::perms::owner_all),
               fs::filesystem_error);
  EXPECT_EQ(readText(folder.path() / "taken" / "keep"), "kept");
  // The one entry is the folder "taken" itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}
