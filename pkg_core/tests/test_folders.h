#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ferrowin_test/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using TemporaryFolder = ferrowin_test::ScratchFolder;

// The working folder set to `folder` for the scope.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// An environment variable set (or unset) for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

inline std::string readText(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// A folder on the disk and one in memory-backed /dev/shm, a file system of
// its own: a file moved between them is copied.
struct FoldersOnTwoFileSystems {
  TemporaryFolder disk;
  TemporaryFolder memory{TemporaryFolder::Parent{"/dev/shm"}};

  // Whether the two folders are on different file systems.
  ::testing::AssertionResult apart() const {
    struct stat diskStatus {};
    struct stat memoryStatus {};
    if (::stat(disk.path().c_str(), &diskStatus) != 0 ||
        ::stat(memory.path().c_str(), &memoryStatus) != 0 ||
        diskStatus.st_dev == memoryStatus.st_dev) {
      return ::testing::AssertionFailure()
             << disk.path() << " and /dev/shm must be on different file systems";
    }
    return ::testing::AssertionSuccess();
  }
};
