#include "pkg_widgets/pkg_widgets_text.h"

#include <map>
#include <stdexcept>

namespace {

class DutchText : public PkgWidgetsText {
 public:
  std::string aboutTooltip(const std::string& title) const override { return "Over " + title; }
  std::string clear() const override { return "Wissen"; }
  std::string versionInformationFailed() const override {
    return "Kan versie informatie niet ophalen";
  }
};

class EnglishText : public PkgWidgetsText {
 public:
  std::string aboutTooltip(const std::string& title) const override { return "About " + title; }
  std::string clear() const override { return "Clear"; }
  std::string versionInformationFailed() const override { return "Could not fetch version info"; }
};

// Language codes that were replaced by newer ones.
std::string currentLanguageCode(const std::string& code) {
  static const std::map<std::string, std::string> replaced = {
      {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"},
      {"mo", "ro"}, {"no", "nb"}, {"tl", "fil"}};
  const auto found = replaced.find(code);
  return found == replaced.end() ? code : found->second;
}

}  // namespace

bool PkgWidgetsText::isSupported(const std::string& languageCode) {
  const std::string code = currentLanguageCode(languageCode);
  return code == "en" || code == "nl";
}

const PkgWidgetsText& PkgWidgetsText::load(const std::string& languageCode) {
  static const DutchText dutch;
  static const EnglishText english;
  const std::string code = currentLanguageCode(languageCode);
  if (code == "nl") return dutch;
  if (code == "en") return english;
  throw std::invalid_argument("PkgWidgetsText: unsupported locale \"" + languageCode + "\"");
}
