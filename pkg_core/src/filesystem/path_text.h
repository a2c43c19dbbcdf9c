#pragma once

#include <string>
#include <string_view>

// Path text work shared by the file operations and the well-known folders;
// it never asks for the well-known folders itself.
namespace path_text {

// The normalised absolute form of a path (see FileExtension::resolvedPath).
std::string normalised(std::string_view path);
// The text before the last "/", "." without one, "/" directly below the root.
std::string parentOf(std::string_view path);

}  // namespace path_text
