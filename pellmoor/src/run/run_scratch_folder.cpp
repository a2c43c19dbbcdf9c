#include "pellmoor/run_scratch_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "pkg_core/kiv_paths.h"
#include "pkg_core/number_text.h"

namespace fs = std::filesystem;

RunScratchFolder::RunScratchFolder()
    : RunScratchFolder(fs::path(KivPaths::instance().tmp().path())) {}

RunScratchFolder::RunScratchFolder(const fs::path& parent) {
  std::string pattern = (parent / "pellmoor-run-XXXXXX").string();
  // mkdtemp makes the folder with a fresh name, readable only by its owner.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw fs::filesystem_error("Cannot create a scratch folder", parent,
                               std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

RunScratchFolder::~RunScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path RunScratchFolder::createFile(const std::string& name) {
  const fs::path plain = fs::path(name).filename();
  const std::string stem = plain.stem().string();
  const std::string extension = plain.extension().string();
  for (std::int64_t number = 1;; ++number) {
    const fs::path candidate =
        path_ / (number == 1 ? plain.string() : stem + "-" + intToText(number) + extension);
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
      return candidate;
    }
    if (errno != EEXIST) {
      throw fs::filesystem_error("Cannot create a scratch file", candidate,
                                 std::error_code(errno, std::generic_category()));
    }
  }
}
