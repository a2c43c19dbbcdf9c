#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;
  std::string output;
  std::string errorOutput;
};

// Runs an executable with an argument vector (no shell), waits for its end
// and collects its standard output and standard error. Throws
// std::runtime_error when it cannot be started.
ProcessResult runProcess(const std::string& executable, const std::vector<std::string>& arguments);
