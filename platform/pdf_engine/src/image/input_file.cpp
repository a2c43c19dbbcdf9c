/*
 * Reads a whole regular file into a string, refusing one above the caller's size limit. The file
 * is opened first and then examined through its descriptor, so the type and size belong to the
 * very file being read. Failures throw EngineError with the name meant for display, not the path.
 */
#include "image/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {
namespace {

// Closes the descriptor however reading ends.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string readInputFile(const std::string& path, const std::string& shown,
                          const std::string& kind, long long maxBytes) {
  const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0)
    throw EngineError(kErrFile, "Couldn't open " + kind + " file '" + shown + "' for reading (" +
                                    systemErrorText(errno) + ")");
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw EngineError(kErrFile,
                      "Couldn't open " + kind + " file '" + shown + "' for reading (not a file)");
  // Checked before the buffer is allocated; a file of exactly maxBytes is accepted.
  if (info.st_size > maxBytes) {
    std::string named = kind;
    named[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(named[0])));
    throw EngineError(kErrFile, named + " file '" + shown + "' is too large (" +
                                    intText(info.st_size) + " bytes)");
  }
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the read before any data came, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before the size found earlier was reached. errno is not set then,
    // so EIO stands in.
    if (n <= 0)
      throw EngineError(kErrFile, "Couldn't read " + kind + " file '" + shown + "' (" +
                                      systemErrorText(n < 0 ? errno : EIO) + ")");
    done += static_cast<size_t>(n);
  }
  return bytes;
}

}  // namespace pdfengine
