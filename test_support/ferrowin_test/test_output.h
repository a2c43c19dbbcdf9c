#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace ferrowin_test {

// Where a GUI test leaves what a person should look at afterwards (its
// screenshots): `name` in the folder `folder` of the build's test-output
// folder, which the test's launcher names in FERROWIN_TEST_OUTPUT. The
// folder is made; a test started without it fails.
inline std::filesystem::path testOutputFile(const std::string& folder, const std::string& name) {
  const char* root = getenv("FERROWIN_TEST_OUTPUT");
  if (root == nullptr || *root == '\0') {
    ADD_FAILURE() << "FERROWIN_TEST_OUTPUT does not name the test-output folder";
    return std::filesystem::path(::testing::TempDir()) / name;
  }
  const std::filesystem::path target = std::filesystem::path(root) / folder;
  std::filesystem::create_directories(target);
  return target / name;
}

}  // namespace ferrowin_test
