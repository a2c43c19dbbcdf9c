#pragma once

#include <optional>
#include <string_view>

#include "pkg_state_management/kiv_change_notifier.h"

// The toolkit's theme modes, named "system", "light" and "dark".
enum class KivThemeMode { system, light, dark };

std::string_view kivThemeModeName(KivThemeMode mode);
std::optional<KivThemeMode> kivThemeModeByName(std::string_view name);

// Whether the window shows its light or its dark theme; the choice is kept
// in the preferences ("theme.mode").
class KivDarkModeModel : public KivChangeNotifier {
 public:
  static constexpr std::string_view kPreferenceKey = "theme.mode";

  explicit KivDarkModeModel(KivThemeMode mode = KivThemeMode::light) : mode_(mode) {}

  KivThemeMode mode() const { return mode_; }

  // Takes over the stored mode: nothing stored leaves the mode as it is; a
  // stored mode other than the current one toggles once (so a stored
  // "system" also gives dark, and "dark" is then stored). A stored text that
  // names no mode throws std::invalid_argument, as does a store that cannot
  // be read; the mode stays.
  void load();
  // Dark after light, else light; stores the new mode's name and notifies.
  // A store that fails is logged (SEVERE) and does not undo the toggle.
  void toggleMode();

 private:
  KivThemeMode mode_;
};
