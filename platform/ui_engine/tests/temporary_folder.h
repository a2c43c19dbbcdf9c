#pragma once

#include <glib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

// A fresh folder of its own below the system's temporary folder, removed with
// everything in it when the object goes; tests running at the same time
// (also from other builds) never share one.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    gchar* made = g_dir_make_tmp("ferrowin-test-XXXXXX", nullptr);
    if (!made) throw std::runtime_error("Cannot make a temporary folder");
    path_ = made;
    g_free(made);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
