/*
 * Reads dimensions, copy counts, production route and printing sides out of print-file names.
 * Patterns are compiled once per thread on first use, and the answers for dimensions, counts and
 * sides are also remembered per thread in TextAnswers. Routes come from three word patterns that
 * must not occur together. Sides come from a scoring of tags first, with looser searches only when
 * the scoring gives no single winner.
 */
#include <array>
#include <map>
#include <stdexcept>

#include "kiv_regex.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/text_answers.h"

namespace {

const KivRegex& reDimensions() {
  thread_local const KivRegex pattern("([0-9.]+)\\s*x\\s*([0-9.]+)", true);
  return pattern;
}

const KivRegex& reQuantity() {
  // The "\D" takes one non-digit after the "x", so "12x50" is a size and not a count. The pattern
  // is case-sensitive: "12X" is not found.
  thread_local const KivRegex pattern("[\\s_]+([0-9]+x)\\D[\\s_]*");
  return pattern;
}

const KivRegex& reDigitaal() {
  // A separator is required before the word but not after it, and the word must be in lower case.
  // The other route patterns work the same way.
  thread_local const KivRegex pattern("([ \\-_]+)digitaal");
  return pattern;
}

const KivRegex& reOffset() {
  thread_local const KivRegex pattern("([ \\-_]+)offset");
  return pattern;
}

const KivRegex& reGrootformaat() {
  thread_local const KivRegex pattern("([ \\-_]+)grootformaat|([ \\-_]+)groot_formaat");
  return pattern;
}

const KivRegex& reDZBL() {
  thread_local const KivRegex pattern("([ \\-_]+)DZBL");
  return pattern;
}

const KivRegex& reDZZB() {
  thread_local const KivRegex pattern("([ \\-_]+)DZZB");
  return pattern;
}

const KivRegex& reDZ() {
  // "(AB)*" may match nothing, so this also hits DZBL and DZZB; fromStringUncached therefore
  // decides on those two before it looks at the double-sided result.
  thread_local const KivRegex pattern("([ \\-_]+)DZ(AB)*");
  return pattern;
}

const KivRegex& reEZ() {
  thread_local const KivRegex pattern("([ \\-_]+)EZ");
  return pattern;
}

std::string enclosed(std::string_view text) {
  // The added "_" lets a word at the very start or end of a name meet patterns that ask for a
  // separator there.
  return "_" + std::string(text) + "_";
}

struct RouteWords {
  bool digitaal, offset, grootformaat;
};

RouteWords routeWords(std::string_view text) {
  const std::string t = enclosed(text);
  // All three words are tested together, because each route predicate must also rule out the other
  // two: "a_digitaal_offset" belongs to no route.
  return {reDigitaal().hasMatch(t), reOffset().hasMatch(t), reGrootformaat().hasMatch(t)};
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The tag with a separator ("_", "-", white space) or the end of the text on
// either side; one pattern per tag, made once.
const KivRegex& tagBetweenSeparators(std::string_view tag) {
  // Map nodes do not move on insertion, so a returned reference stays valid while patterns for
  // other tags are added.
  thread_local std::map<std::string, KivRegex, std::less<>> patterns;
  auto found = patterns.find(tag);
  if (found == patterns.end()) {
    // Tags are plain capitals, so they go into the pattern as they stand.
    const std::string text(tag);
    found = patterns.emplace(text, KivRegex("(^|[_\\-\\s])" + text + "([_\\-\\s]|$)")).first;
  }
  return found->second;
}

// Rates how clearly a tag stands in the text, which must already be in upper case. The levels lie
// at least 200 apart, so the tag length only decides within one level. In "X_DZBL_Y" the tag DZBL
// scores 4 + 1800 = 1804, while DZ, found only inside the longer tag, scores 2 + 800 = 802.
int scoreTag(std::string_view upper, std::string_view tag) {
  const int length = static_cast<int>(tag.size());
  if (upper == tag) return length + 2000;
  if (contains(upper, "_" + std::string(tag) + "_")) return length + 1800;
  if (contains(upper, "-" + std::string(tag) + "-")) return length + 1600;
  // Both remaining scores need the tag somewhere in the text.
  if (!contains(upper, tag)) return 0;
  if (tagBetweenSeparators(tag).hasMatch(upper)) return length + 1400;
  return length + 800;
}

}  // namespace

namespace StringExtension {

std::optional<std::string> getDimensions(std::string_view text) {
  thread_local TextAnswers<std::optional<std::string>> answers;
  // The function runs only for a text not yet remembered; an answer of "none" is remembered as
  // well.
  return answers(text, [](std::string_view name) -> std::optional<std::string> {
    // Only 'x' and 'X' match the pattern's cross: most names have neither.
    if (name.find_first_of("xX") == std::string_view::npos) return std::nullopt;
    const auto match = reDimensions().firstMatch(name);
    if (!match) return std::nullopt;
    // Group 0 is the whole match, so the spacing around the cross stays as written.
    return toLowerCase((*match)[0]);
  });
}

std::optional<std::string> getQuantity(std::string_view text) {
  thread_local TextAnswers<std::optional<std::string>> answers;
  return answers(text, [](std::string_view name) -> std::optional<std::string> {
    const auto match = reQuantity().firstMatch(enclosed(name));
    if (!match) return std::nullopt;
    // Group 1 keeps the "x": the result is "12x", not "12".
    return (*match)[1];
  });
}

bool isDigitaal(std::string_view text) {
  const RouteWords words = routeWords(text);
  return words.digitaal && !words.offset && !words.grootformaat;
}

bool isOffset(std::string_view text) {
  const RouteWords words = routeWords(text);
  return words.offset && !words.digitaal && !words.grootformaat;
}

bool isGrootformaat(std::string_view text) {
  const RouteWords words = routeWords(text);
  return words.grootformaat && !words.offset && !words.digitaal;
}

}  // namespace StringExtension

std::optional<std::string> FileExtension::getDimensions(const File& file) {
  return StringExtension::getDimensions(getName(file));
}

std::string_view MediaProduction::displayText() const {
  // Indexed by the enumeration value, so the order must follow Value; the same holds for the
  // tables of MediaSides.
  static constexpr std::array<std::string_view, 4> texts = {"digitaal", "offset", "grootformaat",
                                                            "nader te bepalen"};
  return texts[index()];
}

MediaProduction MediaProduction::fromString(std::string_view text) {
  // The order of these tests does not matter, since the three predicates exclude one another.
  if (StringExtension::isDigitaal(text)) return digitaal;
  if (StringExtension::isOffset(text)) return offset;
  if (StringExtension::isGrootformaat(text)) return grootformaat;
  return unknown;
}

MediaProduction MediaProduction::fromFile(const File& file) {
  return fromString(FileExtension::getName(file));
}

std::string_view MediaSides::tag() const {
  // The tag of dzab is "DZ", unlike its name: byTag("DZ") finds it, while byTag("DZAB") throws.
  static constexpr std::array<std::string_view, 5> tags = {"DZBL", "DZZB", "DZ", "EZ", "unknown"};
  return tags[index()];
}

std::string_view MediaSides::description() const {
  static constexpr std::array<std::string_view, 5> descriptions = {
      "dubbelzijdig, blanco", "dubbelzijdig, zelfde beeld", "dubbelzijdig, ander beeld",
      "enkelzijdig", "onbekend"};
  return descriptions[index()];
}

MediaSides MediaSides::fromStringEx(std::string_view text) {
  const std::string upper = StringExtension::toUpperCase(text);
  struct Scored {
    Value member;
    std::array<std::string_view, 2> tags;
  };
  // An empty second tag only fills the array. The loop skips it, because an empty text is
  // contained in every text and would score.
  static constexpr std::array<Scored, 4> scored = {{
      {dzbl, {"DZBL", ""}},
      {dzzb, {"DZZB", ""}},
      {dzab, {"DZAB", "DZ"}},
      {ez, {"EZ", ""}},
  }};
  Value best = unknown;
  int bestScore = 0;
  bool tie = false;
  for (const Scored& entry : scored) {
    int score = 0;
    for (std::string_view tag : entry.tags) {
      if (!tag.empty()) score = std::max(score, scoreTag(upper, tag));
    }
    // Only a strictly higher score replaces the best one and clears a tie. "_EZ_DZ_" gives dzab
    // and ez 1802 each, so the result is unknown.
    if (score > bestScore) {
      best = entry.member;
      bestScore = score;
      tie = false;
    } else if (score == bestScore && bestScore > 0) {
      tie = true;
    }
  }
  return bestScore == 0 || tie ? unknown : best;
}

MediaSides MediaSides::fromString(std::string_view text) {
  thread_local TextAnswers<MediaSides> answers;
  return answers(text, [](std::string_view name) { return fromStringUncached(name); });
}

MediaSides MediaSides::fromStringUncached(std::string_view text) {
  const std::string upper = StringExtension::toUpperCase(text);
  // The steps below run only when no tag was found or the best score was shared.
  if (const MediaSides scored = fromStringEx(text); scored != unknown) return scored;
  // The order of values settles a tie here: "_EZ_DZ_" gives dzab, which stands before ez. The
  // lower-case tag "unknown" cannot occur in the upper-case text.
  for (Value member : values) {
    if (contains(upper, enclosed(MediaSides(member).tag()))) return member;
  }
  const std::string t = enclosed(upper);
  // "- DOUBLE -" is the one sign of double-sided printing without a tag: "FLYER - DOUBLE - A4"
  // scores 0 above and becomes dzab here.
  const bool doubleSided = reDZ().hasMatch(t) || contains(upper, "DZ") || contains(upper, "DZAB") ||
                           contains(upper, "- DOUBLE -");
  const bool blankBack = reDZBL().hasMatch(t) || contains(upper, "DZBL");
  const bool sameImage = reDZZB().hasMatch(t) || contains(upper, "DZZB");
  const bool singleSided = reEZ().hasMatch(t) || contains(upper, "EZ");
  // These two come first because DZBL and DZZB contain "DZ" and so set doubleSided too. For
  // "A-DZBL-DZZB-B", a tie at 1604, the first test gives dzbl.
  if (blankBack) return dzbl;
  if (sameImage) return dzzb;
  // With both signs present, as in "DZ-EZ", neither test holds and the sides stay unknown.
  if (doubleSided && !singleSided) return dzab;
  if (singleSided && !doubleSided) return ez;
  return unknown;
}

MediaSides MediaSides::fromFile(const File& file) {
  return fromString(FileExtension::getName(file));
}

MediaSides MediaSides::byTag(std::string_view tag) {
  for (Value member : values) {
    if (StringExtension::equalsIgnoreCase(MediaSides(member).tag(), tag)) return member;
  }
  throw std::out_of_range("Bad state: No element");
}
