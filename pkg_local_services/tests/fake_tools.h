#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "pkg_core/number_text.h"

// A scratch folder of fake tools (small shell scripts), removed at the end.
class FakeToolFolder {
 public:
  explicit FakeToolFolder(const std::string& label)
      : path_(std::filesystem::temp_directory_path() /
              ("fake-tools-" + label + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
               intToText(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~FakeToolFolder() { std::filesystem::remove_all(path_); }
  FakeToolFolder(const FakeToolFolder&) = delete;
  FakeToolFolder& operator=(const FakeToolFolder&) = delete;

  // An executable script `name` running `body`; answers its full path.
  std::string tool(const std::string& name, const std::string& body = "exit 0") const {
    const auto file = path_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file.string();
  }

  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};
