#pragma once

#include <exception>
#include <optional>
#include <string>

// Raised where a case is not built.
class NotImplementedException : public std::exception {
 public:
  explicit NotImplementedException(std::optional<std::string> message = std::nullopt);
  const std::optional<std::string>& message() const { return message_; }
  // "NotImplementedException: message=" and the message, or "null".
  const std::string& toString() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::optional<std::string> message_;
  std::string text_;
};
