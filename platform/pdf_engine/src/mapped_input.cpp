/*
 * Opens a regular, non-empty file, maps it read-only and hands it to qpdf as an in-memory input
 * source. The descriptor is closed on each path once the mapping has been tried, and the source
 * object then owns the mapping and unmaps it when destroyed.
 */
#include "mapped_input.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine_error.h"

namespace pdfengine {
namespace {

class MappedInputSource : public BufferInputSource {
 public:
  // The Buffer only wraps the mapped address and does not free it; the base class owns the Buffer
  // object, and the destructor here releases the pages.
  MappedInputSource(const std::string& name, void* address, size_t size)
      : BufferInputSource(name, new Buffer(static_cast<unsigned char*>(address), size), true),
        address_(address),
        size_(size) {}
  ~MappedInputSource() override { ::munmap(address_, size_); }

 private:
  void* address_;
  size_t size_;
};

[[noreturn]] void cannotOpen(const std::string& shown, const std::string& why) {
  throw EngineError(kErrFile, "Couldn't open PDF file '" + shown + "' for reading (" + why + ")");
}

}  // namespace

std::shared_ptr<InputSource> mapInputFile(const std::string& path, const std::string& shown) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) cannotOpen(shown, systemErrorText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close() may overwrite errno, so the reason is saved first.
    const int error = errno;
    ::close(fd);
    cannotOpen(shown, systemErrorText(error));
  }
  // A directory can be opened read-only without an error, so the type is checked here.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    cannotOpen(shown, "not a file");
  }
  // mmap rejects a length of zero, so an empty file gets its own message.
  if (info.st_size == 0) {
    ::close(fd);
    throw EngineError(kErrPdf, "PDF file '" + shown + "' is empty");
  }
  const size_t size = static_cast<size_t>(info.st_size);
  void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping outlives the descriptor, so it can be closed before the result is checked.
  const int error = errno;
  ::close(fd);
  if (address == MAP_FAILED) cannotOpen(shown, systemErrorText(error));
  return std::make_shared<MappedInputSource>(shown, address, size);
}

}  // namespace pdfengine
