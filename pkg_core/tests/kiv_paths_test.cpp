/*
 * Checks how KivPaths settles its folders from HOME, creates the missing ones and recovers when
 * that fails. The instance belongs to a thread, so each case prepares HOME first and then does its
 * work on a fresh thread, where no earlier instance can hide the new setting. Checks on the disk
 * that follow the thread rely on its join and on the temporary folder still being in scope.
 */
#include "pkg_core/kiv_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_logger.h"
#include "test_folders.h"

namespace fs = std::filesystem;

namespace {

// Runs `body` on a new thread, which builds its own KivPaths.
void onFreshThread(const std::function<void()>& body) {
  // Joining at once makes the call synchronous, so bodies may capture the test's locals by
  // reference. An exception that escapes `body` would end the whole process instead of failing one
  // test.
  std::thread(body).join();
}

TEST(KivPathsTest, CreatesTheFoldersBelowAnExistingHome) {
  TemporaryFolder home;
  // Only Documents exists beforehand, so one run covers both an accepted folder and the two that
  // must be created.
  fs::create_directory(home.path() / "Documents");
  ScopedVariable variable("HOME", home.path().string());
  onFreshThread([&] {
    const KivPaths& paths = KivPaths::instance();
    EXPECT_EQ(paths.home().path(), home.path().string());
    EXPECT_EQ(paths.documents().path(), home.file("Documents"));
    EXPECT_EQ(paths.downloads().path(), home.file("Downloads"));
    EXPECT_EQ(paths.fonts().path(), home.file(".fonts"));
    EXPECT_EQ(paths.tmp().path(), fs::temp_directory_path().string());
    EXPECT_EQ(paths.executable().path(), fs::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_EQ(&KivPaths::instance(), &paths);
  });
  EXPECT_TRUE(fs::is_directory(home.path() / "Downloads"));
  EXPECT_TRUE(fs::is_directory(home.path() / ".fonts"));
}

TEST(KivPathsTest, WithoutAUsableHomeTheWorkingFolderStandsIn) {
  // An absent value and a path that does not exist must lead to the same fallback, ".".
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>("/no/such/home")}) {
    TemporaryFolder working;
    WorkingFolder inside(working.path());
    ScopedVariable variable("HOME", home);
    onFreshThread([] {
      const KivPaths& paths = KivPaths::instance();
      EXPECT_EQ(paths.home().path(), ".");
      EXPECT_EQ(paths.documents().path(), "./Documents");
      EXPECT_EQ(paths.downloads().path(), "./Downloads");
      EXPECT_EQ(paths.fonts().path(), "./.fonts");
    });
    EXPECT_TRUE(fs::is_directory(working.path() / "Documents"));
    EXPECT_TRUE(fs::is_directory(working.path() / "Downloads"));
    EXPECT_TRUE(fs::is_directory(working.path() / ".fonts"));
  }
}

TEST(KivPathsTest, LogsEachFolderAtConfig) {
  TemporaryFolder home;
  ScopedVariable variable("HOME", home.path().string());
  onFreshThread([&] {
    // The level must be set, and the listener attached, before the first instance() call, because
    // the lines are written during construction.
    Logger::get("KivPaths").setLevel(Level::CONFIG);
    std::vector<std::string> lines;
    auto subscription = Logger::get("KivPaths").listen([&](const LogRecord& record) {
      EXPECT_EQ(record.level, Level::CONFIG);
      lines.push_back(record.message);
    });
    KivPaths::instance();
    // ASSERT leaves the lambda on a wrong count, so the indexing below cannot run past the end.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "home: " + home.path().string());
    EXPECT_EQ(lines[3], "downloads: " + home.file("Downloads").string());
    EXPECT_TRUE(lines[0].starts_with("tmp: "));
    EXPECT_TRUE(lines[5].starts_with("executable: "));
  });
}

TEST(KivPathsTest, AFailedConstructionIsTriedAgain) {
  TemporaryFolder home;
  // A plain file named Downloads makes creating that folder fail. Once it is removed, the same
  // thread must succeed, so a failed attempt may not leave a remembered instance behind.
  writeText(home.file("Downloads"), "a file in the way");
  ScopedVariable variable("HOME", home.path().string());
  onFreshThread([&] {
    EXPECT_THROW(KivPaths::instance(), fs::filesystem_error);
    fs::remove(home.file("Downloads"));
    EXPECT_EQ(KivPaths::instance().downloads().path(), home.file("Downloads"));
  });
}

TEST(KivPathsTest, TheFirstPathOperationOfAThreadSettlesTheFolders) {
  TemporaryFolder home;
  ScopedVariable variable("HOME", home.path().string());
  // The path itself has nothing to do with HOME, yet resolving it builds the folders as a side
  // effect, which the Documents check proves.
  onFreshThread([] { EXPECT_EQ(FileExtension::resolvedPath(File("/a/../b")), "/b"); });
  EXPECT_TRUE(fs::is_directory(home.path() / "Documents"));
}

}  // namespace
