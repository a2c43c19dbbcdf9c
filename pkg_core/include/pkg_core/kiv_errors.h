#pragma once

#include <stdexcept>
#include <string>

// An operation that has no result for its input, such as rounding
// not-a-number or an infinity to an integer.
class UnsupportedOperationError : public std::logic_error {
 public:
  explicit UnsupportedOperationError(const std::string& message)
      : std::logic_error("Unsupported operation: " + message) {}
};

// A list changed its length while it was being walked.
class ConcurrentModificationError : public std::logic_error {
 public:
  ConcurrentModificationError() : std::logic_error("Concurrent modification during iteration.") {}
};
