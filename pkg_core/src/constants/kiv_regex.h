#pragma once

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// An ECMAScript pattern matched over the code points of a UTF-8 text, so that
// "\s" takes the same white space as in the system's other text operations
// (the pattern's "\s" is widened to the full set before it is compiled).
class KivRegex {
 public:
  explicit KivRegex(std::string_view pattern, bool ignoreCase = false);

  // The groups of the first match (group 0 is the whole match), if any.
  std::optional<std::vector<std::string>> firstMatch(std::string_view text) const;
  bool hasMatch(std::string_view text) const { return firstMatch(text).has_value(); }

 private:
  std::wregex regex_;
};
