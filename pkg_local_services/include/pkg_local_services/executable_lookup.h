#pragma once

#include <optional>
#include <string>
#include <vector>

// The folders searched for local tools ahead of the process's own PATH.
const std::vector<std::string>& extendedSearchFolders();

// Finds a tool by its bare name: in `folders` first, then in the folders of
// `pathVariable` (the process's PATH when not given). Gives the full path of
// the first file or link of that name with an execute bit set, or nothing.
// A name with a folder part is not looked up.
std::optional<std::string> findExecutable(const std::string& name,
                                          const std::vector<std::string>& folders,
                                          const std::optional<std::string>& pathVariable = {});
