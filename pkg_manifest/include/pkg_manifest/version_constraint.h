#pragma once

#include <optional>
#include <string>

#include "pkg_manifest/semantic_version.h"

// A version constraint: "any", an exact version ("1.2.3"), a caret range
// ("^1.2.3"), or one or two comparisons (">=1.0.0 <2.0.0").
class VersionConstraint {
 public:
  // Throws std::invalid_argument on a text that is no version constraint.
  static VersionConstraint parse(const std::string& text);

  bool allows(const SemanticVersion& version) const;
  bool isAny() const { return !min_ && !max_; }
  std::string toString() const;

 private:
  std::optional<SemanticVersion> min_;
  bool includeMin_ = false;
  std::optional<SemanticVersion> max_;
  bool includeMax_ = false;
  std::string caretOf_;  // the version text of a caret range, else empty
};
