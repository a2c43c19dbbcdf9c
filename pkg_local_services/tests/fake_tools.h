#pragma once


#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ferrowin_test/scratch_folder.h"

// A scratch folder of fake tools (small shell scripts), removed at the end.
class FakeToolFolder {
 public:
  explicit FakeToolFolder(const std::string& label) : scratch_(label), path_(scratch_.path()) {}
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
  ferrowin_test::ScratchFolder scratch_;
  std::filesystem::path path_;
};
