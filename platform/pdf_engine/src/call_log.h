// The engine's log file (option logging={filename=... remove}): one line per
// API call, and the error of each call that failed.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace pdfengine {

class CallLog {
 public:
  // Opens (remove: empties) the file; throws when it cannot be opened.
  void open(const std::string& filename, bool remove);
  void close() { file_.reset(); }
  bool active() const { return file_ != nullptr; }
  void line(const std::string& text);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace pdfengine
