#include "pellmoor/run_scratch_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <system_error>

#include "pkg_core/kiv_paths.h"
#include "pkg_core/number_text.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrefix = "pellmoor-run-";

// Whether the process of that number is gone. A process of another user
// answers "not permitted" and counts as running.
bool processEnded(pid_t process) {
  return ::kill(process, 0) != 0 && errno == ESRCH;
}

}  // namespace

RunScratchFolder::RunScratchFolder()
    : RunScratchFolder(fs::path(KivPaths::instance().tmp().path())) {}

RunScratchFolder::RunScratchFolder(const fs::path& parent) {
  // The name carries the number of the process that owns the folder, so a
  // later run can tell a folder left by a crash from one in use.
  std::string pattern = (parent / (kPrefix + intToText(::getpid()) + "-XXXXXX")).string();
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

void RunScratchFolder::removeAbandoned() {
  removeAbandoned(fs::path(KivPaths::instance().tmp().path()));
}

void RunScratchFolder::removeAbandoned(const fs::path& parent) {
  static const std::regex name(kPrefix + "([0-9]{1,9})-[A-Za-z0-9]{6}");
  std::error_code error;
  for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
       entry.increment(error)) {
    std::smatch match;
    const std::string folderName = entry->path().filename().string();
    if (!std::regex_match(folderName, match, name)) continue;
    std::error_code unknown;
    if (!entry->is_directory(unknown) || entry->is_symlink(unknown)) continue;
    const pid_t owner = static_cast<pid_t>(std::stol(match[1].str()));
    if (owner == ::getpid() || !processEnded(owner)) continue;
    std::error_code ignored;
    fs::remove_all(entry->path(), ignored);
  }
}

fs::path RunScratchFolder::reserveFile(const std::string& name) {
  const fs::path plain = fs::path(name).filename();
  const std::string stem = plain.stem().string();
  const std::string extension = plain.extension().string();
  const std::lock_guard lock(mutex_);
  for (std::int64_t number = 1;; ++number) {
    std::string candidateName =
        number == 1 ? plain.string() : stem + "-" + intToText(number) + extension;
    if (reserved_.contains(candidateName)) continue;
    fs::path candidate = path_ / candidateName;
    std::error_code unknown;
    if (fs::exists(fs::symlink_status(candidate, unknown))) continue;
    reserved_.insert(std::move(candidateName));
    return candidate;
  }
}
