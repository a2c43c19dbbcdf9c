/*
 * Supplies the widgets' texts in Dutch and English. Callers get them through load, which picks one
 * of two shared constant objects by language code; isSupported answers beforehand whether load
 * would throw. Both first pass the code through the same replacement table, so they agree on which
 * codes are known.
 */
#include "pkg_widgets/pkg_widgets_text.h"

#include <map>
#include <stdexcept>

namespace {

// Overrides the same functions as EnglishText; a text added to one class belongs in the other too.
class DutchText : public PkgWidgetsText {
 public:
  std::string aboutTooltip(const std::string& title) const override { return "Over " + title; }
  std::string clear() const override { return "Wissen"; }
  std::string versionInformationFailed() const override {
    return "Kan versie informatie niet ophalen";
  }
  std::string aboutTitle(const std::string& title) const override { return "Over " + title; }
  std::string credits() const override { return "Met dank aan"; }
  std::string licence() const override { return "Licentie"; }
  std::string close() const override { return "Sluiten"; }
  std::string openFileTitle() const override { return "Bestand openen"; }
  std::string chooseFolderTitle() const override { return "Folder kiezen"; }
  // In GTK button labels the underscore marks the next letter as the mnemonic, so this one answers
  // to Alt+O when mnemonics are enabled. Letters should differ within one dialog: here O, K and A.
  std::string openButton() const override { return "_Openen"; }
  std::string chooseButton() const override { return "_Kiezen"; }
  std::string cancelButton() const override { return "_Annuleren"; }
  std::string language() const override { return "Taal"; }
  std::string scrollToTop() const override { return "Naar boven"; }
  std::string busy() const override { return "bezig"; }
  std::string loading() const override { return "laden"; }
  std::string darkMode() const override { return "donkere modus"; }
  std::string lightMode() const override { return "lichte modus"; }
  std::string editTag(const std::string& tag) const override { return "bewerk " + tag; }
};

class EnglishText : public PkgWidgetsText {
 public:
  std::string aboutTooltip(const std::string& title) const override { return "About " + title; }
  std::string clear() const override { return "Clear"; }
  std::string versionInformationFailed() const override { return "Could not fetch version info"; }
  std::string aboutTitle(const std::string& title) const override { return "About " + title; }
  std::string credits() const override { return "Credits"; }
  std::string licence() const override { return "License"; }
  std::string close() const override { return "Close"; }
  std::string openFileTitle() const override { return "Open file"; }
  std::string chooseFolderTitle() const override { return "Choose folder"; }
  std::string openButton() const override { return "_Open"; }
  // Here the letter is S, next to O for open and C for cancel, so it does not clash with the
  // cancel button.
  std::string chooseButton() const override { return "_Select"; }
  std::string cancelButton() const override { return "_Cancel"; }
  std::string language() const override { return "Language"; }
  std::string scrollToTop() const override { return "Scroll to top"; }
  std::string busy() const override { return "busy"; }
  std::string loading() const override { return "loading"; }
  std::string darkMode() const override { return "dark mode"; }
  std::string lightMode() const override { return "light mode"; }
  std::string editTag(const std::string& tag) const override { return "edit " + tag; }
};

// Language codes that were replaced by newer ones.
std::string currentLanguageCode(const std::string& code) {
  // Built once, on the first call. Codes match exactly, in lower case and without a region: "iw"
  // becomes "he", while "nl_NL" passes through unchanged and is then not supported.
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
  // Both objects live until the program ends and hold no state, so callers may keep the returned
  // reference and share it between threads.
  static const DutchText dutch;
  static const EnglishText english;
  const std::string code = currentLanguageCode(languageCode);
  if (code == "nl") return dutch;
  if (code == "en") return english;
  // Names the code as the caller gave it, not its replacement, so the message can be matched to
  // the setting it came from.
  throw std::invalid_argument("PkgWidgetsText: unsupported locale \"" + languageCode + "\"");
}
