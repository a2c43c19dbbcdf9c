/*
 * Chooses the runner texts by language: English and Dutch each have one shared object, made on the
 * first call. Other languages throw, so a caller that must show something has to catch that.
 */
#include "pkg_simple_runner/simple_runner_text.h"

#include <map>
#include <stdexcept>

namespace {

// Language codes that were replaced, with their current code.
std::string currentLanguageCode(const std::string& code) {
  static const std::map<std::string, std::string> replaced = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  const auto found = replaced.find(code);
  return found == replaced.end() ? code : found->second;
}

}  // namespace

std::shared_ptr<const SimpleRunnerText> lookupSimpleRunnerText(const std::string& locale) {
  static const auto english = std::make_shared<const SimpleRunnerTextEn>();
  static const auto dutch = std::make_shared<const SimpleRunnerTextNl>();
  // Cuts off the region, then replaces old codes: "nl_NL" gives "nl" and "in-ID" gives "id".
  // Without a separator the whole text is the code.
  const std::string language = currentLanguageCode(locale.substr(0, locale.find_first_of("_-")));
  if (language == "en") return english;
  if (language == "nl") return dutch;
  throw std::runtime_error(
      "SimpleRunnerText.delegate failed to load unsupported locale \"" + locale +
      "\". The application offers no runner texts for this language; please report this fault "
      "with the language that was chosen.");
}
