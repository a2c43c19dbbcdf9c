/*
 * Turns constraint text into an optional lower and an optional upper bound, each with a flag for
 * whether the bound itself is allowed. parse accepts the word any, a caret form, a single exact
 * version or comparisons separated by spaces. allows tests a version against the stored bounds,
 * and toString rebuilds the shortest matching form from the same fields.
 */
#include "pkg_manifest/version_constraint.h"

#include <stdexcept>

namespace {

// Text made up only of spaces and tabs gives an empty string, which parse then rejects.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

VersionConstraint VersionConstraint::parse(const std::string& original) {
  const std::string text = trimmed(original);
  const auto fail = [&original]() {
    return std::invalid_argument("Could not parse version \"" + original + "\".");
  };
  VersionConstraint constraint;
  // With neither bound set, the constraint admits every version.
  if (text == "any") return constraint;
  if (text.empty()) throw fail();
  if (text[0] == '^') {
    const auto base = SemanticVersion::parse(trimmed(text.substr(1)));
    // The base text is kept so that toString can give back the caret form instead of the range it
    // stands for.
    constraint.caretOf_ = base.toString();
    constraint.min_ = base;
    constraint.includeMin_ = true;
    // The upper bound is the next major version, or the next minor one while major is 0: ^1.2.3
    // stops at 2.0.0 and ^0.2.3 at 0.3.0.
    if (base.major() > 0) {
      constraint.max_ = SemanticVersion(base.major() + 1, 0, 0);
    } else {
      constraint.max_ = SemanticVersion(0, base.minor() + 1, 0);
    }
    return constraint;
  }
  std::size_t position = 0;
  bool sawComparison = false;
  while (position < text.size()) {
    while (position < text.size() && text[position] == ' ') ++position;
    if (position >= text.size()) break;
    std::string op;
    // Gathers the whole run of comparison signs, so an unknown operator such as => reaches the
    // final else and fails.
    while (position < text.size() &&
           (text[position] == '<' || text[position] == '>' || text[position] == '=')) {
      op += text[position++];
    }
    while (position < text.size() && text[position] == ' ') ++position;
    // A version runs up to the next space. Comparisons written without one, as in >=1.0.0<2.0.0,
    // are read as a single bad version and fail.
    const auto end = text.find(' ', position);
    const std::string versionText =
        text.substr(position, end == std::string::npos ? std::string::npos : end - position);
    position = end == std::string::npos ? text.size() : end;
    // The lambda lets version be initialized in one step while replacing the parser's error with
    // one that quotes the full constraint.
    SemanticVersion version = [&]() {
      try {
        return SemanticVersion::parse(versionText);
      } catch (const std::invalid_argument&) {
        throw fail();
      }
    }();
    // A version without an operator must stand alone. It fails after a comparison, and also when
    // more text follows, since trimming has already removed trailing blanks.
    if (op.empty()) {
      if (sawComparison) throw fail();
      constraint.min_ = constraint.max_ = version;
      constraint.includeMin_ = constraint.includeMax_ = true;
      if (position < text.size()) throw fail();
      return constraint;
    }
    sawComparison = true;
    if (op == ">=" || op == ">") {
      // Each side may be bounded once, so >=1.0.0 >2.0.0 is an error.
      if (constraint.min_) throw fail();
      constraint.min_ = version;
      constraint.includeMin_ = op == ">=";
    } else if (op == "<=" || op == "<") {
      if (constraint.max_) throw fail();
      constraint.max_ = version;
      constraint.includeMax_ = op == "<=";
    } else {
      throw fail();
    }
  }
  return constraint;
}

// A missing bound rejects nothing on its side.
bool VersionConstraint::allows(const SemanticVersion& version) const {
  if (min_ && (includeMin_ ? version < *min_ : version <= *min_)) return false;
  if (max_ && (includeMax_ ? version > *max_ : version >= *max_)) return false;
  return true;
}

std::string VersionConstraint::toString() const {
  if (isAny()) return "any";
  // Must come before the range output, because a caret constraint has both bounds set too.
  if (!caretOf_.empty()) return "^" + caretOf_;
  if (min_ && max_ && includeMin_ && includeMax_ && *min_ == *max_) return min_->toString();
  std::string text;
  if (min_) text += (includeMin_ ? ">=" : ">") + min_->toString();
  if (max_) {
    if (!text.empty()) text += ' ';
    text += (includeMax_ ? "<=" : "<") + max_->toString();
  }
  return text;
}
