/*
 * Finds an executable by name in a list of folders followed by those of a path variable, without
 * starting a shell. The first match wins, so the order of the folders decides between several
 * installations.
 */
#include "pkg_local_services/executable_lookup.h"

#include <sys/stat.h>
#include <cstdlib>

const std::vector<std::string>& extendedSearchFolders() {
  static const std::vector<std::string> folders = {"/usr/local/bin", "/opt/homebrew/bin",
                                                   "/home/linuxbrew/.linuxbrew/bin"};
  return folders;
}

namespace {

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // stat follows links, so a link to a program counts. One execute bit for user, group or others
  // is enough; a folder does not pass.
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find(':', start);
    const std::string folder = path.substr(start, end == std::string::npos ? end : end - start);
    // Empty entries are dropped, so "/a::/b" gives "/a" and "/b", and the current folder is not
    // searched for them.
    if (!folder.empty()) folders.push_back(folder);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::optional<std::string> findExecutable(const std::string& name,
                                          const std::vector<std::string>& folders,
                                          const std::optional<std::string>& pathVariable) {
  // Only bare names are accepted; a slash would let the name lead out of the searched folders.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  std::vector<std::string> searched = folders;
  const char* processPath = std::getenv("PATH");
  // An unset optional means the process's PATH; a given string replaces it, even when it is empty.
  const std::string path = pathVariable ? *pathVariable : (processPath ? processPath : "");
  for (auto& folder : splitPath(path)) searched.push_back(folder);
  for (const auto& folder : searched) {
    const std::string candidate = folder + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}
