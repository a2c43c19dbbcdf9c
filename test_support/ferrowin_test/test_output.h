// Where a test puts what a person looks at afterwards (screenshots): the
// folder "test-output" in the folder the test runs in (its build folder), not
// the temporary folder, which the test launcher empties and checks.
#pragma once

#include <filesystem>
#include <string>

namespace ferrowin_test {

inline std::filesystem::path testOutputFile(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "test-output";
  std::filesystem::create_directories(folder);
  return folder / name;
}

}  // namespace ferrowin_test
