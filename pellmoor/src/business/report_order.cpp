#include <charconv>
#include <string>

#include "pellmoor/filiaal.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/text_answers.h"

namespace {

struct Dimensions {
  std::string text;
  double width = 0;
  double height = 0;
};

// A number of the dimension text; 0 when the part is no number (such as ".").
double numberOf(const std::string& part) {
  const std::string text = StringExtension::trim(part);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

bool isDimensionCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first "width x height" of the text: a run of digits and dots, blanks,
// an "x", blanks and another run, as a pattern search finds it; "0x0" when
// there is none. A run that is not followed so is no start, nor is any part
// of it.
std::string firstDimensionText(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (!isDimensionCharacter(text[start])) {
      ++start;
      continue;
    }
    std::size_t at = start;
    while (at < text.size() && isDimensionCharacter(text[at])) ++at;
    const std::size_t runEnd = at;
    while (at < text.size() && isBlank(text[at])) ++at;
    if (at < text.size() && text[at] == 'x') {
      ++at;
      while (at < text.size() && isBlank(text[at])) ++at;
      const std::size_t second = at;
      while (at < text.size() && isDimensionCharacter(text[at])) ++at;
      if (at > second) return text.substr(start, at - start);
    }
    start = runEnd;
  }
  return "0x0";
}

Dimensions dimensionsOf(const std::string& line) {
  // A sort asks for each line's dimensions many times.
  thread_local TextAnswers<Dimensions> answers;
  return answers(line, [](std::string_view text) {
    const std::string haystack = StringExtension::toLowerCase("_" + std::string(text) + "_");
    Dimensions dimensions{firstDimensionText(haystack)};
    const std::size_t separator = dimensions.text.find('x');
    if (separator != std::string::npos &&
        dimensions.text.find('x', separator + 1) == std::string::npos) {
      dimensions.width = numberOf(dimensions.text.substr(0, separator));
      dimensions.height = numberOf(dimensions.text.substr(separator + 1));
    }
    return dimensions;
  });
}

std::string afterDimensions(const std::string& line, const std::string& dimensions) {
  const std::size_t found = line.find(dimensions);
  return found == std::string::npos ? line : line.substr(found + dimensions.size());
}

template <typename T>
int compareValues(const T& left, const T& right) {
  return left < right ? -1 : (right < left ? 1 : 0);
}

}  // namespace

int compareReportEntries(const std::string& left, const std::string& right) {
  const Dimensions leftDimensions = dimensionsOf(left);
  const Dimensions rightDimensions = dimensionsOf(right);
  if (const int byArea = compareValues(leftDimensions.width * leftDimensions.height,
                                       rightDimensions.width * rightDimensions.height)) {
    return byArea;
  }
  if (const int byWidth = compareValues(leftDimensions.width, rightDimensions.width)) {
    return byWidth;
  }
  return compareValues(afterDimensions(left, leftDimensions.text),
                       afterDimensions(right, rightDimensions.text));
}
