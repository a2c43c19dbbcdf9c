// Records which files a test program's fsync and rename calls were about,
// in order, while a DiskCalls object is alive; the calls themselves go on to
// the C library. Include it in exactly one source file of a test program
// (link it with ${CMAKE_DL_LIBS}): it defines fsync, fdatasync and rename
// for the whole program, the shared libraries it loads included.
#pragma once

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace ferrowin_test {

class DiskCalls {
 public:
  DiskCalls() {
    const std::lock_guard lock(mutex());
    active() = this;
  }
  ~DiskCalls() {
    const std::lock_guard lock(mutex());
    active() = nullptr;
  }
  DiskCalls(const DiskCalls&) = delete;
  DiskCalls& operator=(const DiskCalls&) = delete;

  // "fsync <path>" (the path the descriptor leads to, links resolved) and
  // "rename <from> <to>", as the program made them.
  std::vector<std::string> calls() const {
    const std::lock_guard lock(mutex());
    return calls_;
  }

  // Whether `file` was synced (under the name it had then) before the call
  // that renamed it onto `target`; false when no such rename was made.
  bool syncedBeforeRenamedOnto(const std::string& target) const {
    const std::vector<std::string> made = calls();
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (!made[i].starts_with("rename ") || !made[i].ends_with(" " + target)) continue;
      const std::string from = made[i].substr(7, made[i].size() - 8 - target.size());
      const std::string synced = "fsync " + std::filesystem::weakly_canonical(from).string();
      for (std::size_t j = 0; j < i; ++j) {
        if (made[j] == synced) return true;
      }
    }
    return false;
  }

  static void record(const std::string& call) {
    const std::lock_guard lock(mutex());
    if (active() != nullptr) active()->calls_.push_back(call);
  }

  static std::string pathOf(int fd) {
    char number[16];
    const char* end = std::to_chars(number, number + sizeof number, fd).ptr;
    const std::string link =
        "/proc/self/fd/" + std::string(number, static_cast<std::size_t>(end - number));
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static DiskCalls*& active() {
    static DiskCalls* a = nullptr;
    return a;
  }

  std::vector<std::string> calls_;
};

}  // namespace ferrowin_test

extern "C" int fsync(int fd) {
  static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  ferrowin_test::DiskCalls::record("fsync " + ferrowin_test::DiskCalls::pathOf(fd));
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  ferrowin_test::DiskCalls::record("fsync " + ferrowin_test::DiskCalls::pathOf(fd));
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static auto* real =
      reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  ferrowin_test::DiskCalls::record("rename " + std::string(from) + " " + std::string(to));
  return real(from, to);
}
