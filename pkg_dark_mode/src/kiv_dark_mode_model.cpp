/*
 * Translates theme modes to and from their names and keeps the mode in the preferences. Loading
 * changes the mode only through the toggle, so a mode taken over at start is stored and announced
 * like a later switch.
 */
#include "pkg_dark_mode/kiv_dark_mode_model.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "pkg_core/kiv_logger.h"
#include "pkg_core_ui/kiv_preferences.h"

std::string_view kivThemeModeName(KivThemeMode mode) {
  switch (mode) {
    case KivThemeMode::system:
      return "system";
    case KivThemeMode::light:
      return "light";
    case KivThemeMode::dark:
      return "dark";
  }
  // Reached only by a value outside the three enumerators, such as a cast integer.
  throw std::invalid_argument("Unknown theme mode");
}

std::optional<KivThemeMode> kivThemeModeByName(std::string_view name) {
  for (KivThemeMode mode : {KivThemeMode::system, KivThemeMode::light, KivThemeMode::dark}) {
    if (kivThemeModeName(mode) == name) return mode;
  }
  return std::nullopt;
}

void KivDarkModeModel::load() {
  const std::optional<std::string> stored = KivPreferences::getString(std::string(kPreferenceKey));
  if (!stored) return;
  const std::optional<KivThemeMode> mode = kivThemeModeByName(*stored);
  if (!mode) throw std::invalid_argument("No theme mode is named \"" + *stored + "\"");
  if (*mode != mode_) toggleMode();
}

void KivDarkModeModel::toggleMode() {
  mode_ = mode_ == KivThemeMode::light ? KivThemeMode::dark : KivThemeMode::light;
  // A failed write is logged and not passed on, so listeners still hear of the mode that already
  // changed in memory.
  try {
    KivPreferences::set(std::string(kPreferenceKey), std::string(kivThemeModeName(mode_)));
  } catch (const std::exception& error) {
    Logger::get("KivDarkModeModel").severe(error.what());
  }
  notifyListeners();
}
