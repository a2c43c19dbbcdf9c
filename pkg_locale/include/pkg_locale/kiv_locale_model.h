#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pkg_core_ui/i_application.h"
#include "pkg_state_management/kiv_change_notifier.h"

// A supported locale by its code, such as "nl_NL".
class KivLocaleInfo {
 public:
  explicit KivLocaleInfo(std::string code) : code_(std::move(code)) {}
  const std::string& code() const { return code_; }
  // (language, country): the text before the first "_" and after the last.
  std::pair<std::string, std::string> toLocale() const;

 private:
  std::string code_;
};

// The active language of the window: Dutch or English. It is held as the
// process-wide default locale of locale-aware formatting (KivIntl), so dates
// and numbers everywhere follow it.
class KivLocaleModel : public KivChangeNotifier {
 public:
  // The application object, reached from the window's navigator; null
  // before the screen tree exists or when none is provided.
  using ApplicationFinder = std::function<IApplication*()>;

  explicit KivLocaleModel(ApplicationFinder findApplication = kivApplicationFromNavigator);

  // "nl_NL", then "en_US".
  static const std::vector<KivLocaleInfo>& locales();
  static std::vector<std::pair<std::string, std::string>> supportedLocales();

  // Decides the locale at start-up: the operator's stored choice
  // ("userlocale"), else the system locale, and Dutch for anything else.
  void initLocale();

  // The default locale when one is set, else the system locale.
  std::string locale() const;
  // Switches to `code`; anything but "nl_NL" and "en_US" becomes "nl_NL".
  // A change notifies at once and once more from a task of the queue.
  void setLocale(const std::string& code);
  std::string language() const;
  std::string country() const;
  std::pair<std::string, std::string> localeObject() const { return {language(), country()}; }

  // A name shorter than 6 characters as it is; a longer one as its first two
  // characters, "_" and its last two ("nl_NL.UTF-8" gives "nl_-8").
  static std::string normalizeLocale(const std::string& name);

 private:
  void onLocaleFound(const std::string& systemLocale);

  ApplicationFinder findApplication_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The choices of the flag dropdown that switches the language.
namespace KivLocalePicker {

// The countries offered, by ISO code: "NL", "US".
const std::vector<std::string>& countries();
// "Nederlands" for "NL", "English" for "US"; any other code throws
// std::invalid_argument "Unhandled <code> isoCode".
std::string languageName(const std::string& isoCode);
// The operator picked a country: "nl_NL" for "NL", "en_US" for any other
// becomes the model's locale and is stored as "userlocale" when the
// application object is there (a failure to store is logged, not thrown).
void onValuePicked(KivLocaleModel& model, IApplication* application, const std::string& isoCode);

}  // namespace KivLocalePicker
