/*
 * Parses, prints and orders versions made of three numbers plus optional pre-release and build
 * parts. parse matches the whole text against one pattern and hands its capture groups to the
 * helpers, which store numeric identifiers as integers so that they compare by value.
 * comparePrecedence leaves the build part out while operator== includes it, so two versions can
 * tie in order and still be unequal.
 */
#include "pkg_manifest/semantic_version.h"

#include <charconv>
#include <regex>

#include "pkg_core/number_text.h"

namespace {

// Compiled once, on first use. Groups 1 to 3 are the numbers, 4 the pre-release part and 5 the
// build part; parse depends on this numbering. A leading zero in one of the three numbers is
// refused, so 01.2.3 does not match.
const std::regex& versionPattern() {
  static const std::regex pattern(R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
                                  R"((?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?)"
                                  R"((?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?$)");
  return pattern;
}

// The pattern guarantees digits but sets no limit on their count, so a number too large for int is
// caught here. The error quotes the whole version text, not just the digits.
int parseNumber(const std::string& digits, const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument("Could not parse \"" + text + "\".");
  }
  return value;
}

// Splits at the dots, so beta.11 becomes the text beta and the number 11. Digits that do not fit a
// long long are kept as text.
std::vector<SemanticVersion::Identifier> splitIdentifiers(const std::string& part) {
  std::vector<SemanticVersion::Identifier> identifiers;
  if (part.empty()) return identifiers;
  std::size_t start = 0;
  while (true) {
    const auto dot = part.find('.', start);
    // Without a further dot the length is npos, which takes the rest of the string.
    const std::string piece = part.substr(start, dot == std::string::npos ? dot : dot - start);
    long long number = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    if (ec == std::errc() && end == piece.data() + piece.size()) {
      identifiers.emplace_back(number);
    } else {
      identifiers.emplace_back(piece);
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return identifiers;
}

std::string joinIdentifiers(const std::vector<SemanticVersion::Identifier>& identifiers) {
  std::string text;
  for (const auto& identifier : identifiers) {
    if (!text.empty()) text += '.';
    if (std::holds_alternative<long long>(identifier)) {
      text += intToText(std::get<long long>(identifier));
    } else {
      text += std::get<std::string>(identifier);
    }
  }
  return text;
}

int compareIdentifiers(const std::vector<SemanticVersion::Identifier>& a,
                       const std::vector<SemanticVersion::Identifier>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const bool aNumber = std::holds_alternative<long long>(a[i]);
    const bool bNumber = std::holds_alternative<long long>(b[i]);
    if (aNumber != bNumber) return aNumber ? -1 : 1;
    // Both sides hold the same alternative here, so numbers compare by value: 2 comes before 11,
    // which a text comparison would reverse.
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

SemanticVersion::SemanticVersion(int major, int minor, int patch,
                                 std::vector<Identifier> preRelease, std::vector<Identifier> build)
    : major_(major),
      minor_(minor),
      patch_(patch),
      preRelease_(std::move(preRelease)),
      build_(std::move(build)) {}

SemanticVersion SemanticVersion::parse(const std::string& text) {
  std::smatch match;
  if (!std::regex_match(text, match, versionPattern())) {
    throw std::invalid_argument("Could not parse \"" + text + "\".");
  }
  // Groups 4 and 5 convert to empty strings when their part is absent, which yields empty
  // identifier lists.
  return SemanticVersion(parseNumber(match[1], text), parseNumber(match[2], text),
                         parseNumber(match[3], text), splitIdentifiers(match[4]),
                         splitIdentifiers(match[5]));
}

std::string SemanticVersion::toString() const {
  std::string text = intToText(major_) + "." + intToText(minor_) + "." + intToText(patch_);
  if (!preRelease_.empty()) text += "-" + joinIdentifiers(preRelease_);
  if (!build_.empty()) text += "+" + joinIdentifiers(build_);
  return text;
}

int SemanticVersion::comparePrecedence(const SemanticVersion& other) const {
  if (major_ != other.major_) return major_ < other.major_ ? -1 : 1;
  if (minor_ != other.minor_) return minor_ < other.minor_ ? -1 : 1;
  if (patch_ != other.patch_) return patch_ < other.patch_ ? -1 : 1;
  // When just one side has a pre-release part, that side is the lower one: 1.0.0-rc comes before
  // 1.0.0.
  if (preRelease_.empty() != other.preRelease_.empty()) return preRelease_.empty() ? 1 : -1;
  return compareIdentifiers(preRelease_, other.preRelease_);
}

// 1.0.0+1 and 1.0.0+2 have the same precedence but are not equal.
bool SemanticVersion::operator==(const SemanticVersion& other) const {
  return comparePrecedence(other) == 0 && build_ == other.build_;
}
