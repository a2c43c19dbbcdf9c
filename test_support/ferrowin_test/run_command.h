#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace ferrowin_test {

// The output (standard output and error) of a shell command that checks a
// produced file; a command that cannot run or fails fails the test.
inline std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "command failed: " << command << "\n" << out;
  }
  return out;
}

}  // namespace ferrowin_test
