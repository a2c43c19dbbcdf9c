/*
 * Helpers for tests that touch files or the environment; what a ScopedVariable changes is put back
 * when it goes out of scope.
 */
#pragma once

#include <stdlib.h>
#include "ferrowin_test/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

using ferrowin_test::ScratchFolder;

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
  // The stream is a temporary, so the file is closed and complete when this returns.
  std::ofstream(file, std::ios::binary) << text;
}

// An environment variable set (or unset) for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, since setenv may invalidate the pointer from getenv.
    if (const char* old = getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a literal does.
  const char* name_;
  std::optional<std::string> previous_;
};
