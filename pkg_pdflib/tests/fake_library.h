#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

// Test-side control of a recording fake engine library. Holding it keeps the
// library (and so its log) loaded while the code under test opens and closes
// the same file.
class FakeLibrary {
 public:
  explicit FakeLibrary(std::string path) : path_(std::move(path)) {
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error("cannot open " + path_ + ": " + dlerror());
    reset_ = symbol<void (*)()>("fake_reset");
    log_ = symbol<const char* (*)()>("fake_log");
    clearLog_ = symbol<void (*)()>("fake_clear_log");
    setNumber_ = symbol<void (*)(const char*, double)>("fake_set_number");
    setText_ = symbol<void (*)(const char*, const char*)>("fake_set_text");
    fail_ = symbol<void (*)(const char*, int, const char*)>("fake_fail");
    reset_();
  }
  ~FakeLibrary() { dlclose(handle_); }
  FakeLibrary(const FakeLibrary&) = delete;
  FakeLibrary& operator=(const FakeLibrary&) = delete;

  const std::string& path() const { return path_; }
  void* handle() const { return handle_; }

  void reset() { reset_(); }
  // Forgets the calls recorded so far; the answers stay.
  void clearLog() { clearLog_(); }
  // Every recorded call, one text per call, e.g. PDF_set_option(#1, "x=y").
  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::string all = log_();
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      lines.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // Keys: "pcos:<path>", "option:<keyword>", or a function name for its
  // numeric result.
  void setNumber(const std::string& key, double value) { setNumber_(key.c_str(), value); }
  // Keys: "pcos:<path>", "parameter:<key>", "string:<index>", "PDF_fit_textflow".
  void setText(const std::string& key, const std::string& value) {
    setText_(key.c_str(), value.c_str());
  }
  // The next call of the function records this error and returns its failure value.
  void fail(const std::string& function, int errnum, const std::string& message) {
    fail_(function.c_str(), errnum, message.c_str());
  }

 private:
  template <typename F>
  F symbol(const char* name) {
    void* address = dlsym(handle_, name);
    if (address == nullptr) throw std::runtime_error(std::string("fake lacks ") + name);
    return reinterpret_cast<F>(address);
  }

  std::string path_;
  void* handle_ = nullptr;
  void (*reset_)() = nullptr;
  const char* (*log_)() = nullptr;
  void (*clearLog_)() = nullptr;
  void (*setNumber_)(const char*, double) = nullptr;
  void (*setText_)(const char*, const char*) = nullptr;
  void (*fail_)(const char*, int, const char*) = nullptr;
};
