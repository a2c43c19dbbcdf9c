// The one exception type inside the engine. It never leaves the library: the
// C entry points turn it into the engine object's recorded error.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace pdfengine {

// Error numbers, grouped by kind.
enum ErrorNumber : int {
  kErrGeneric = 1000,
  kErrScope = 1100,          // function called in the wrong scope
  kErrOption = 2000,         // malformed option list
  kErrUnknownOption = 2002,  // option key not known to the function
  kErrOptionValue = 2004,    // bad value for a known option
  kErrArgument = 2100,       // bad argument of the function itself
  kErrHandle = 2200,         // unknown or closed handle
  kErrFile = 2500,           // file cannot be opened, read or written
  kErrPdf = 2600,            // damaged or unsupported input PDF
  kErrPcos = 2700,           // bad pCOS path
  kErrBlock = 2800,          // block missing or unusable
};

class EngineError : public std::runtime_error {
 public:
  EngineError(int number, const std::string& message)
      : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// The text of a system error number (thread-safe).
inline std::string systemErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace pdfengine
