#pragma once

#include <exception>
#include <optional>
#include <string>

// A thrown value as it crosses from the worker to the runner: its kind, its
// message and its text form. The thrown object itself is kept, so the runner
// can still recognise its class. C++ exceptions carry no stack trace.
class WorkerException {
 public:
  // From a caught value; `error` must not be null.
  explicit WorkerException(std::exception_ptr error);

  // True for a std::exception; false for a thrown text or any other value.
  bool isError() const { return isError_; }
  // The class of the thrown value ("DuplicateHeadersException"); "" when it
  // is not an error.
  const std::string& typeName() const { return typeName_; }
  // The error's message; none when it is empty or the value is no error.
  const std::optional<std::string>& message() const { return message_; }
  // "<class>: <message>" for an error, the text itself for a thrown text.
  const std::string& toString() const { return text_; }

  // Whether the thrown value is a T (or derives from it).
  template <class T>
  bool is() const {
    try {
      std::rethrow_exception(error_);
    } catch (const T&) {
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  std::exception_ptr error_;
  bool isError_ = false;
  std::string typeName_;
  std::optional<std::string> message_;
  std::string text_;
};
