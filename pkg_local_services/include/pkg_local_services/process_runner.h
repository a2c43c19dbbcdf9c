#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

// Runs an executable with an argument vector (no shell) and collects its
// standard output. Throws std::runtime_error when it cannot be started.
ProcessResult runProcess(const std::string& executable, const std::vector<std::string>& arguments);
