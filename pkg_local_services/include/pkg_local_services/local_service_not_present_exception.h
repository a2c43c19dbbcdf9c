#pragma once

#include <stdexcept>
#include <string>

// A local tool that the application needs is missing; the message tells the
// operator how to install it.
class LocalServiceNotPresentException : public std::runtime_error {
 public:
  explicit LocalServiceNotPresentException(const std::string& message)
      : std::runtime_error(message) {}
  std::string message() const { return what(); }
};
