#pragma once

#include <optional>
#include <string>

// A URI reference (an absolute URI or a relative reference), checked against
// the generic syntax. The text is kept exactly as written.
class UriReference {
 public:
  // Gives nothing for a text that is no valid URI reference.
  static std::optional<UriReference> parse(const std::string& text);

  const std::string& toString() const { return text_; }
  bool operator==(const UriReference& other) const = default;

 private:
  explicit UriReference(std::string text) : text_(std::move(text)) {}
  std::string text_;
};
