#include <charconv>
#include <regex>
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

Dimensions dimensionsOf(const std::string& line) {
  // A sort asks for each line's dimensions many times.
  thread_local TextAnswers<Dimensions> answers;
  return answers(line, [](std::string_view text) {
    static const std::regex pattern("([0-9.]+)\\s*x\\s*([0-9.]+)", std::regex::icase);
    const std::string haystack = StringExtension::toLowerCase("_" + std::string(text) + "_");
    std::smatch match;
    Dimensions dimensions{"0x0"};
    if (std::regex_search(haystack, match, pattern)) dimensions.text = match.str(0);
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
