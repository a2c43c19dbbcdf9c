/*
 * Picks the English or Dutch texts by the language part of a locale.
 */
#include "pellmoor/pellmoor_text.h"

#include <map>
#include <stdexcept>

namespace {

std::string languageCode(const std::string& locale) {
  // Retired ISO 639 codes are mapped to their successors: "iw_IL" is cut to "iw" and becomes "he".
  static const std::map<std::string, std::string> replaced = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  const std::string code = locale.substr(0, locale.find_first_of("_-"));
  const auto found = replaced.find(code);
  return found == replaced.end() ? code : found->second;
}

}  // namespace

std::shared_ptr<const PellmoorText> lookupPellmoorText(const std::string& locale) {
  const std::string language = languageCode(locale);
  if (language == "en") return std::make_shared<const PellmoorTextEn>();
  if (language == "nl") return std::make_shared<const PellmoorTextNl>();
  // Not reached for locales that isSupported accepts, since both test the same two codes.
  throw std::runtime_error("PellmoorText.delegate failed to load unsupported locale \"" + locale +
                           "\". The application offers texts in English (en) and Dutch (nl) "
                           "only.");
}

bool PellmoorTextDelegate::isSupported(const std::string& locale) const {
  const std::string language = languageCode(locale);
  return language == "en" || language == "nl";
}
