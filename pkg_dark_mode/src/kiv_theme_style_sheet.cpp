/*
 * Turns a change of mode into applied CSS along one path: the listener queues an update, the
 * update picks the target theme, and the sheet is shown at once or through frame steps. The
 * constructor runs the first update itself, before it listens.
 */
#include "pkg_dark_mode/kiv_theme_style_sheet.h"

#include <algorithm>
#include <utility>

#include "pkg_state_management/kiv_future_wrapper.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_themes/kiv_theme_lerp.h"

KivThemeStyleSheet::KivThemeStyleSheet(const KivThemeModel& themes, KivDarkModeModel& darkMode,
                                       std::function<bool()> systemPrefersDark, Apply apply,
                                       ScreenRules screenRules, Frames frames)
    : themes_(themes),
      darkMode_(darkMode),
      systemPrefersDark_(std::move(systemPrefersDark)),
      apply_(std::move(apply)),
      screenRules_(std::move(screenRules)),
      frames_(std::move(frames)) {
  update();
  listener_ = darkMode_.addListener([this, alive = std::weak_ptr<bool>(alive_)] {
    // Removing the listener does not recall a task already queued, so the task checks the weak
    // pointer before it touches the sheet.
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
  const KivThemeData* target = &theme();
  // Themes are compared by address, so two toggles before the queue runs end here.
  if (target == target_) return;
  const bool first = target_ == nullptr;
  target_ = target;
  // The old series must stop before a new one starts from the colours now shown.
  ticks_.reset();
  changeStart_.reset();
  if (!first && frames_) {
    // A copy is needed because each step overwrites the current theme.
    from_ = *current_;
    ticks_ = frames_([this](std::chrono::microseconds frameTime) { return step(frameTime); });
    if (ticks_) return;
  }
  show(*target_);
}

bool KivThemeStyleSheet::step(std::chrono::microseconds frameTime) {
  if (!changeStart_) changeStart_ = frameTime;
  const double done =
      std::chrono::duration<double>(frameTime - *changeStart_) / kKivThemeChangeDuration;
  if (done >= 1) {
    show(*target_);
    return false;
  }
  show(kivLerpTheme(from_, *target_, std::max(0.0, done)));
  return true;
}

void KivThemeStyleSheet::show(const KivThemeData& shown) {
  std::string css = kivThemeCss(shown);
  if (screenRules_) css += screenRules_(shown);
  if (css == applied_ && *current_ == shown) return;
  *current_ = shown;
  if (css != applied_) {
    applied_ = std::move(css);
    apply_(applied_);
  }
  notifyListeners();
}
