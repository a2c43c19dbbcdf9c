#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ferrowin_test {

// A folder of its own for one test, made fresh below the temporary folder
// (TMPDIR) under a unique name and removed with everything in it at the end.
// `below` names a subfolder to work in, made at once.
class ScratchFolder {
 public:
  // Where a scratch folder is made instead of the temporary folder.
  struct Parent {
    std::filesystem::path path;
  };

  explicit ScratchFolder(const std::string& below = "")
      : ScratchFolder(Parent{std::filesystem::temp_directory_path()}, below) {}
  ScratchFolder(const Parent& parent, const std::string& below = "") {
    std::string pattern = (parent.path / "ferrowin-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder in " + pattern);
    }
    root_ = pattern;
    path_ = below.empty() ? root_ : root_ / below;
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

  // Writes `bytes` to a file of the folder (making its subfolders).
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path target = file(name);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return target;
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
};

}  // namespace ferrowin_test
