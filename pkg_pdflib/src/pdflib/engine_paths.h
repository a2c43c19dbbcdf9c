#pragma once

#include <string>
#include <vector>

// Path helpers shared by the engine and PLOP loaders.
namespace engine_paths {

// The folder that holds the running executable.
std::string executableFolder();
// The process's current folder.
std::string currentFolder();
// A relative path put behind the current folder ("/" between them unless the
// folder ends with one); "." and ".." segments are kept.
std::string absoluteUnfolded(const std::string& path);
// The two bundle suffixes below which the engine package folder lies.
const std::vector<std::string>& packageSuffixes();
// base + "/" + suffix with "//" replaced by "/", resolved.
std::string candidate(const std::string& base, const std::string& suffix);
bool isDirectory(const std::string& path);
// PKG_PDFLIB when defined (also empty), else "."; "../pkg_pdflib" when that
// is no folder; one trailing "/" cut.
std::string fallbackFolder();

}  // namespace engine_paths
