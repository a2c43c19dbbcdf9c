#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// A temporary engine package folder for tests: the chosen fake libraries
// linked in at the engine's and PLOP's library paths, PKG_PDFLIB pointing at
// it and the current folder moved to an empty work folder beside it (so the
// search below the current folder finds nothing). Restores both on leaving.
class EnginePackage {
 public:
  explicit EnginePackage(const std::string& engineLibrary = "",
                         const std::string& versionText = "10_0_0",
                         const std::string& plopLibrary = "") {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "enginepkgXXXXXX").string();
    root_ = mkdtemp(pattern.data());
    folder_ = root_ + "/pkg_pdflib";
    work_ = root_ + "/work";
    fs::create_directories(work_);
    fs::create_directories(folder_ + "/bin/fonts");
    if (!engineLibrary.empty()) link(engineLibrary, enginePath(versionText));
    if (!plopLibrary.empty())
      link(plopLibrary, folder_ + "/bin/plop/linux/java_5_4_2/libplop_java.so");
    previousFolder_ = fs::current_path();
    if (const char* value = getenv("PKG_PDFLIB"))
      previousEnvironment_ = value, hadEnvironment_ = true;
    setenv("PKG_PDFLIB", folder_.c_str(), 1);
    fs::current_path(work_);
  }
  ~EnginePackage() {
    std::filesystem::current_path(previousFolder_);
    if (hadEnvironment_) {
      setenv("PKG_PDFLIB", previousEnvironment_.c_str(), 1);
    } else {
      unsetenv("PKG_PDFLIB");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  EnginePackage(const EnginePackage&) = delete;
  EnginePackage& operator=(const EnginePackage&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& root() const { return root_; }
  const std::string& work() const { return work_; }
  std::string enginePath(const std::string& versionText,
                         const std::string& fileName = "libpdflib_java.so") const {
    return folder_ + "/bin/pdflib/linux/java_" + versionText + "/" + fileName;
  }
  static void link(const std::string& target, const std::string& at) {
    std::filesystem::create_directories(std::filesystem::path(at).parent_path());
    std::filesystem::create_symlink(target, at);
  }

 private:
  std::string root_, folder_, work_;
  std::filesystem::path previousFolder_;
  std::string previousEnvironment_;
  bool hadEnvironment_ = false;
};
