/*
 * Keeps one stdio file for the log and flushes after each line, so what was logged is already
 * handed to the system if the process ends abruptly.
 */
#include "call_log.h"

#include <cerrno>

#include "engine_error.h"

namespace pdfengine {

void CallLog::open(const std::string& filename, bool remove) {
  std::FILE* f = std::fopen(filename.c_str(), remove ? "w" : "a");
  if (!f)
    throw EngineError(kErrFile,
                      "Couldn't open log file '" + filename + "' (" + systemErrorText(errno) + ")");
  // Reached only after a successful open, so a failed one leaves the previous log in use.
  file_.reset(f);
}

void CallLog::line(const std::string& text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_.get());
  std::fputc('\n', file_.get());
  std::fflush(file_.get());
}

}  // namespace pdfengine
