/*
 * Supplies folder paths for locating the pkg_pdflib package: base folders, suffixes that candidate
 * joins to a base, and a fallback folder taken from the environment or from fixed relative paths.
 */
#include "engine_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/string_extension.h"

namespace engine_paths {

std::string executableFolder() {
  return KivPaths::instance().executable().path();
}

std::string currentFolder() {
  return std::filesystem::current_path().string();
}

// Only puts the current folder in front and leaves ".." parts as written: "../a" in "/x/y" gives
// "/x/y/../a".
std::string absoluteUnfolded(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string folder = currentFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + path;
}

const std::vector<std::string>& packageSuffixes() {
  // "assets" is the application bundle's asset folder.
  static const std::vector<std::string> suffixes = {
      "data/assets/packages/pkg_pdflib",
      "../Frameworks/App.framework/Resources/assets/packages/pkg_pdflib",
  };
  return suffixes;
}

std::string candidate(const std::string& base, const std::string& suffix) {
  // A base that ends in a slash would give "/app//data", so double slashes are folded before the
  // path is resolved.
  return DirectoryExtension::resolvedPath(
      Directory(StringExtension::replaceAll(base + "/" + suffix, "//", "/")));
}

bool isDirectory(const std::string& path) {
  // A missing folder is no error; any other file-system error is.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error && status.type() != std::filesystem::file_type::not_found) {
    throw std::filesystem::filesystem_error("Cannot test folder", path, error);
  }
  return status.type() == std::filesystem::file_type::directory;
}

std::string fallbackFolder() {
  const char* fromEnvironment = std::getenv("PKG_PDFLIB");
  std::string folder = fromEnvironment != nullptr ? fromEnvironment : ".";
  // This second choice is not tested, so the folder answered need not exist.
  if (!isDirectory(folder)) folder = "../pkg_pdflib";
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace engine_paths
