#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pkg_core/file_values.h"

// Operations on files. Apart from renameSyncSafe and deleteSyncIfExists they
// are text work on the path.
namespace FileExtension {

// The normalised absolute path: a relative path is put behind the working
// folder; "." and empty parts are dropped; each ".." is folded with the name
// before it, while a ".." with no name before it stays. Links are not followed.
std::string resolvedPath(const File& file);
// The platform separator ("/").
std::string pathSeparator();
// The separator that the file's own path uses: "\" when it holds one, else "/".
std::string getPathSeparator(const File& file);
// parent + separator + path, with every doubled separator folded once.
File withParent(const File& file, const Directory& parent);
// The file beside this one named base name + suffix + "." + extension.
File withSuffix(const File& file, std::string_view suffix);
// The file beside this one with the extension after the last "." replaced
// (or added); an extension given with a leading "." is used as it stands.
File changeExtension(const File& file, std::string_view extension);
std::string getName(const File& file, bool withExtension = true);
std::string getExtension(const File& file);
// Some part of the resolved path starts with "." or is "__MACOSX".
bool isHidden(const File& file);
bool isNotHidden(const File& file);
// Moves the file to `newPath` (replacing a file there): renamed when both are
// on one file system, else copied and then deleted. False, and nothing done,
// when the file does not exist; true, and nothing done, when `newPath`
// already is this file. A copy is on the disk (fsync) before it takes the new
// name. Failures throw std::filesystem::filesystem_error; a failed rename or
// copy leaves the file in place.
bool renameSyncSafe(const File& file, const std::string& newPath);
// Deletes the file when it exists and answers true; false otherwise.
bool deleteSyncIfExists(const File& file);
// StringExtension::getDimensions of the file's name.
std::optional<std::string> getDimensions(const File& file);
// The folder part of the path: the text before the last separator, "." for
// a bare name, "/" directly below the root.
Directory parent(const File& file);

}  // namespace FileExtension

namespace DirectoryExtension {

std::string resolvedPath(const Directory& directory);
Directory resolvedDir(const Directory& directory);
std::string pathSeparator();
// The last part of the path, ignoring one trailing separator.
std::string getName(const Directory& directory);
bool isRelative(const Directory& directory);
Directory withParent(const Directory& directory, const Directory& parent);
// path + separator + child, nothing folded or resolved.
Directory withChild(const Directory& directory, std::string_view child);
Directory parent(const Directory& directory);

}  // namespace DirectoryExtension
