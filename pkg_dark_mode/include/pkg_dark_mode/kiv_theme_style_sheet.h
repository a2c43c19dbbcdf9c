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
//
// The sheet is itself observable: once a new sheet is applied it tells its
// listeners, so parts that draw with the theme's colours redraw with the new
// ones. `current` holds the theme of the mode in force, to be provided as the
// screens' KivThemeData.
class KivThemeStyleSheet : public KivChangeNotifier {
 public:
  using Apply = std::function<void(const std::string& css)>;
  // The rules of the screens built on the kit, in a theme's colours; they
  // follow the theme's own rules in the sheet.
  using ScreenRules = std::function<std::string(const KivThemeData& theme)>;

  KivThemeStyleSheet(const KivThemeModel& themes, KivDarkModeModel& darkMode,
                     std::function<bool()> systemPrefersDark, Apply apply,
                     ScreenRules screenRules = {});
  ~KivThemeStyleSheet() override;
  KivThemeStyleSheet(const KivThemeStyleSheet&) = delete;
  KivThemeStyleSheet& operator=(const KivThemeStyleSheet&) = delete;

  // The theme the current mode shows.
  const KivThemeData& theme() const;
  // The theme last applied; the same object for the sheet's whole life.
  std::shared_ptr<KivThemeData> current() const { return current_; }
  // Expires when the sheet is gone (for listeners that may outlive it).
  std::weak_ptr<bool> lifetime() const { return alive_; }

 private:
  void update();

  const KivThemeModel& themes_;
  KivDarkModeModel& darkMode_;
  std::function<bool()> systemPrefersDark_;
  Apply apply_;
  ScreenRules screenRules_;
  std::string applied_;
  std::shared_ptr<KivThemeData> current_ = std::make_shared<KivThemeData>();
  KivChangeNotifier::ListenerId listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
