#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_themes/kiv_theme_model.h"

// Keeps the screen's style sheet in step with the theme mode: hands `apply`
// the style sheet of the theme model's light or dark theme at once, and again
// whenever the dark-mode model switches. A switch is applied after the
// notification, from the task queue (never inside it), and only when the
// sheet differs from the one applied last. The "system" mode follows
// `systemPrefersDark`.
class KivThemeStyleSheet {
 public:
  using Apply = std::function<void(const std::string& css)>;

  KivThemeStyleSheet(const KivThemeModel& themes, KivDarkModeModel& darkMode,
                     std::function<bool()> systemPrefersDark, Apply apply);
  ~KivThemeStyleSheet();
  KivThemeStyleSheet(const KivThemeStyleSheet&) = delete;
  KivThemeStyleSheet& operator=(const KivThemeStyleSheet&) = delete;

  // The theme the current mode shows.
  const KivThemeData& theme() const;

 private:
  void update();

  const KivThemeModel& themes_;
  KivDarkModeModel& darkMode_;
  std::function<bool()> systemPrefersDark_;
  Apply apply_;
  std::string applied_;
  KivChangeNotifier::ListenerId listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
