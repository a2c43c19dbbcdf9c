#pragma once

#include <filesystem>
#include <string>

// A private folder for the temporary files of one run: made with a unique
// name and owner-only access below a parent folder (the system's temporary
// folder by default), and removed with everything in it when the object
// ends, on every path out of the run. Files in it are created exclusively, so
// two runs, or two documents of one run, never share one.
class RunScratchFolder {
 public:
  // Throws std::filesystem::filesystem_error when the folder cannot be made.
  RunScratchFolder();
  explicit RunScratchFolder(const std::filesystem::path& parent);
  ~RunScratchFolder();
  RunScratchFolder(const RunScratchFolder&) = delete;
  RunScratchFolder& operator=(const RunScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Creates an empty file of that name in the folder (only the name's last
  // part counts) and answers its path. When the name is taken, "-2", "-3", …
  // is added before the extension until a free name is created. Throws
  // std::filesystem::filesystem_error for other failures.
  std::filesystem::path createFile(const std::string& name);

 private:
  std::filesystem::path path_;
};
