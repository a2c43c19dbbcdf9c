#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

// A private folder for the temporary files of one run: made with a unique
// name and owner-only access below a parent folder (the system's temporary
// folder by default), and removed with everything in it when the object
// ends, on every path out of the run. Only this run writes in it, and each
// name in it is handed out once, so two runs, or two documents of one run,
// never share a file.
class RunScratchFolder {
 public:
  // Throws std::filesystem::filesystem_error when the folder cannot be made.
  RunScratchFolder();
  explicit RunScratchFolder(const std::filesystem::path& parent);
  ~RunScratchFolder();
  RunScratchFolder(const RunScratchFolder&) = delete;
  RunScratchFolder& operator=(const RunScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Answers a path of its own in the folder for a file of that name (only the
  // name's last part counts); the file is not made. When the name was handed
  // out before or a file of that name is there, "-2", "-3", … is added
  // before the extension until a free name is found.
  std::filesystem::path reserveFile(const std::string& name);

  // Removes the scratch folders below `parent` (the system's temporary
  // folder by default) that a run left when its process ended without
  // cleaning up (a crash, a kill). A folder whose process still runs, this
  // process's own, and anything not named as a scratch folder stay.
  static void removeAbandoned();
  static void removeAbandoned(const std::filesystem::path& parent);

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  // The names reserved in the folder.
  std::set<std::string> reserved_;
};
