#pragma once

#include <stdexcept>
#include <string>

#include "ui_engine/application_entry.h"

namespace ui_engine {

class ApplicationLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application library, opened with the dynamic loader and kept loaded for
// the rest of the process (its types and threads may outlive the handle).
class ApplicationLibrary {
 public:
  // lib/libpellmoor.so in the folder of the running executable.
  static std::string defaultPath();

  // Throws ApplicationLibraryError naming the path and the loader's message
  // when the library cannot be opened or lacks the entry.
  explicit ApplicationLibrary(std::string path);
  ~ApplicationLibrary();
  ApplicationLibrary(const ApplicationLibrary&) = delete;
  ApplicationLibrary& operator=(const ApplicationLibrary&) = delete;

  const std::string& path() const { return path_; }
  UiEngineApplicationMain entry() const { return entry_; }

 private:
  std::string path_;
  void* handle_ = nullptr;
  UiEngineApplicationMain entry_ = nullptr;
};

}  // namespace ui_engine
