#pragma once

#include <stdexcept>
#include <string>

// The one failure of stacking: a broken precondition of a builder, the
// stacker or a media target, with a fixed message.
class StackerException : public std::runtime_error {
 public:
  explicit StackerException(const std::string& message) : std::runtime_error(message) {}
};
