/*
 * Writes the new content under a temporary name and renames it into place as the last step. Each
 * failure before that throws, and the TemporaryFile guard then closes the descriptor and removes
 * the file.
 */
#include "pkg_core_ui/kiv_file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Closes and, unless released, removes the temporary file.
class TemporaryFile {
 public:
  TemporaryFile(int descriptor, fs::path path) : descriptor_(descriptor), path_(std::move(path)) {}
  ~TemporaryFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!released_) ::unlink(path_.c_str());
  }
  int descriptor() const { return descriptor_; }
  // The descriptor is cleared before the result is checked, so the destructor does not close it a
  // second time when this throws.
  void close() {
    int result = ::close(descriptor_);
    descriptor_ = -1;
    if (result != 0) fail("Cannot write file", path_, errno);
  }
  void release() { released_ = true; }

 private:
  int descriptor_;
  fs::path path_;
  bool released_ = false;
};

}  // namespace

void kivReplaceFileContent(const fs::path& file, std::string_view content, fs::perms permissions) {
  // A bare name such as "run.log" has an empty parent. The folder must be the target's own, since
  // rename does not work across file systems.
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  // mkstemp writes the name it chose into `pattern`, which is used as the path from here on.
  int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) fail("Cannot create file", pattern, errno);
  TemporaryFile temporary(descriptor, pattern);

  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t written = ::write(descriptor, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file", pattern, errno);
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fchmod(descriptor, static_cast<mode_t>(permissions)) != 0) {
    fail("Cannot set permissions", pattern, errno);
  }
  // Content goes to disk before the rename, or a crash could leave the name on incomplete data.
  if (::fsync(descriptor) != 0) fail("Cannot write file", pattern, errno);
  temporary.close();
  if (::rename(pattern.c_str(), file.c_str()) != 0) fail("Cannot replace file", file, errno);
  temporary.release();
}
