#pragma once

#include <compare>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A semantic version: major.minor.patch with optional pre-release and build
// parts ("1.4.2", "2.0.0-beta.1+build.7").
class SemanticVersion {
 public:
  using Identifier = std::variant<long long, std::string>;

  SemanticVersion(int major, int minor, int patch, std::vector<Identifier> preRelease = {},
                  std::vector<Identifier> build = {});

  // Throws std::invalid_argument on a text that is no semantic version.
  static SemanticVersion parse(const std::string& text);

  int major() const { return major_; }
  int minor() const { return minor_; }
  int patch() const { return patch_; }
  const std::vector<Identifier>& preRelease() const { return preRelease_; }
  const std::vector<Identifier>& build() const { return build_; }
  bool isPreRelease() const { return !preRelease_.empty(); }

  std::string toString() const;

  // Precedence: numbers first, then a pre-release sorts before its release,
  // pre-release identifiers compare numerically or in ASCII order (numbers
  // before words, a shorter list first). Build metadata does not take part in
  // precedence but tells two versions apart for equality.
  int comparePrecedence(const SemanticVersion& other) const;
  bool operator==(const SemanticVersion& other) const;
  bool operator<(const SemanticVersion& other) const { return comparePrecedence(other) < 0; }
  bool operator<=(const SemanticVersion& other) const { return comparePrecedence(other) <= 0; }
  bool operator>(const SemanticVersion& other) const { return comparePrecedence(other) > 0; }
  bool operator>=(const SemanticVersion& other) const { return comparePrecedence(other) >= 0; }

 private:
  int major_;
  int minor_;
  int patch_;
  std::vector<Identifier> preRelease_;
  std::vector<Identifier> build_;
};
