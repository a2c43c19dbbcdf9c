#include "pkg_dark_mode/kiv_theme_style_sheet.h"

#include <utility>

#include "pkg_state_management/kiv_future_wrapper.h"
#include "pkg_themes/kiv_theme_css.h"

KivThemeStyleSheet::KivThemeStyleSheet(const KivThemeModel& themes, KivDarkModeModel& darkMode,
                                       std::function<bool()> systemPrefersDark, Apply apply,
                                       ScreenRules screenRules)
    : themes_(themes),
      darkMode_(darkMode),
      systemPrefersDark_(std::move(systemPrefersDark)),
      apply_(std::move(apply)),
      screenRules_(std::move(screenRules)) {
  update();
  listener_ = darkMode_.addListener([this, alive = std::weak_ptr<bool>(alive_)] {
    futureWrapper([this, alive] {
      if (!alive.expired()) update();
    });
  });
}

KivThemeStyleSheet::~KivThemeStyleSheet() {
  darkMode_.removeListener(listener_);
}

const KivThemeData& KivThemeStyleSheet::theme() const {
  bool dark = darkMode_.mode() == KivThemeMode::dark;
  if (darkMode_.mode() == KivThemeMode::system) dark = systemPrefersDark_ && systemPrefersDark_();
  return dark ? themes_.dark() : themes_.light();
}

void KivThemeStyleSheet::update() {
  const KivThemeData& shown = theme();
  std::string css = kivThemeCss(shown);
  if (screenRules_) css += screenRules_(shown);
  if (css == applied_) return;
  applied_ = std::move(css);
  *current_ = shown;
  apply_(applied_);
  notifyListeners();
}
