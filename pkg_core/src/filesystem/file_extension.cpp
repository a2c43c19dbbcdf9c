#include "pkg_core/file_extension.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "path_text.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/kiv_uuid_factory.h"
#include "pkg_core/string_extension.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSeparator = "/";

std::string joinBelow(const std::string& parent, const std::string& path) {
  return StringExtension::replaceAll(parent + std::string(kSeparator) + path, "//", "/");
}

bool existsAsFile(const std::string& path) {
  std::error_code error;
  const auto status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

// Flushes the file's data to the disk.
void syncToDisk(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const std::error_code error(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    throw fs::filesystem_error("Cannot write the file", file, error);
  }
  ::close(fd);
}

}  // namespace

namespace path_text {

std::string normalised(std::string_view path) {
  std::string absolute;
  if (path.starts_with(kSeparator)) {
    absolute = std::string(path);
  } else {
    absolute = fs::current_path().string() + std::string(kSeparator) + std::string(path);
  }
  std::vector<std::string_view> parts;
  std::string_view rest = absolute;
  while (true) {
    const std::size_t at = rest.find(kSeparator);
    const std::string_view part = rest.substr(0, at);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else {
        parts.push_back(part);  // nothing before it to fold
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + kSeparator.size());
  }
  std::string result;
  for (std::string_view part : parts) {
    result += kSeparator;
    result += part;
  }
  return result.empty() ? std::string(kSeparator) : result;
}

std::string parentOf(std::string_view path) {
  const std::size_t at = path.rfind(kSeparator);
  if (at == std::string_view::npos) return ".";
  if (at == 0) return std::string(kSeparator);
  return std::string(path.substr(0, at));
}

}  // namespace path_text

namespace FileExtension {

std::string resolvedPath(const File& file) {
  pathSeparator();
  return path_text::normalised(file.path());
}

std::string pathSeparator() {
  // The first path operation of a thread settles its well-known folders.
  KivPaths::instance();
  return std::string(kSeparator);
}

std::string getPathSeparator(const File& file) {
  const std::string platform = pathSeparator();
  if (file.path().find('\\') != std::string::npos && platform != "\\") return "\\";
  if (file.path().find('/') != std::string::npos && platform != "/") return "/";
  return platform;
}

File withParent(const File& file, const Directory& parent) {
  pathSeparator();
  return File(joinBelow(parent.path(), file.path()));
}

File withSuffix(const File& file, std::string_view suffix) {
  const std::string extension = getExtension(file);
  std::string name = getName(file, false) + std::string(suffix);
  if (!extension.empty()) name += "." + extension;
  return withParent(File(name), FileExtension::parent(file));
}

File changeExtension(const File& file, std::string_view extension) {
  std::string base = getName(file);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  const std::string name = extension.starts_with('.') ? base + std::string(extension)
                                                      : base + "." + std::string(extension);
  return withParent(File(name), FileExtension::parent(file));
}

std::string getName(const File& file, bool withExtension) {
  const std::string name = StringExtension::afterLast(file.path(), getPathSeparator(file));
  return withExtension ? name : StringExtension::beforeLast(name, ".");
}

std::string getExtension(const File& file) {
  const std::string name = getName(file);
  if (name.find('.') == std::string::npos) return {};
  return StringExtension::afterLast(name, ".");
}

bool isHidden(const File& file) {
  const std::string path = resolvedPath(file);
  const std::string separator = pathSeparator();
  return path.find(separator + ".") != std::string::npos ||
         path.find(separator + "__MACOSX") != std::string::npos;
}

bool isNotHidden(const File& file) {
  return !isHidden(file);
}

bool renameSyncSafe(const File& file, const std::string& newPath) {
  if (!existsAsFile(file.path())) return false;
  std::error_code error;
  // Copying a file onto itself and then deleting the source would lose it.
  if (fs::equivalent(file.path(), newPath, error) && !error) return true;
  // On one file system the file is renamed in place: the target changes at
  // once from the old file to the complete new one, and no data is copied.
  error.clear();
  fs::rename(file.path(), newPath, error);
  if (!error) return true;
  if (error != std::errc::cross_device_link) {
    throw fs::filesystem_error("Cannot move the file", file.path(), newPath, error);
  }
  // Across file systems the data is copied beside the target under a name of
  // its own and then renamed onto it, so the target is never a partial copy:
  // a copy that breaks off (a full disk) leaves the target as it was.
  const fs::path target(newPath);
  const fs::path partial = target.parent_path() / ("." + target.filename().string() + "." +
                                                   KivUuidFactory::instance().v4() + ".part");
  try {
    fs::copy_file(file.path(), partial);
    // On the disk before it takes the target's name, so a crash never
    // leaves the name on a file whose data was not written yet.
    syncToDisk(partial);
    fs::rename(partial, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
  deleteSyncIfExists(file);
  return true;
}

bool deleteSyncIfExists(const File& file) {
  if (!existsAsFile(file.path())) return false;
  fs::remove(file.path());
  return true;
}

Directory parent(const File& file) {
  return Directory(path_text::parentOf(file.path()));
}

}  // namespace FileExtension

namespace DirectoryExtension {

std::string resolvedPath(const Directory& directory) {
  pathSeparator();
  return path_text::normalised(directory.path());
}

Directory resolvedDir(const Directory& directory) {
  return Directory(resolvedPath(directory));
}

std::string pathSeparator() {
  return FileExtension::pathSeparator();
}

std::string getName(const Directory& directory) {
  const std::string separator = pathSeparator();
  const std::string& path = directory.path();
  const std::string name = StringExtension::afterLast(path, separator);
  if (name.empty() && path.ends_with(separator)) {
    return StringExtension::afterLast(StringExtension::removeTrailing(path, separator), separator);
  }
  return name;
}

bool isRelative(const Directory& directory) {
  return !directory.path().starts_with(pathSeparator());
}

Directory withParent(const Directory& directory, const Directory& parent) {
  pathSeparator();
  return Directory(joinBelow(parent.path(), directory.path()));
}

Directory withChild(const Directory& directory, std::string_view child) {
  return Directory(directory.path() + pathSeparator() + std::string(child));
}

Directory parent(const Directory& directory) {
  return Directory(path_text::parentOf(directory.path()));
}

}  // namespace DirectoryExtension
