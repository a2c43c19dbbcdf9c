/*
 * Stores a pointer for each listed theme, not a copy, so the pairs must outlive the model.
 */
#include "pkg_themes/kiv_theme_model.h"

KivThemeModel::KivThemeModel() {
  for (KivTheme theme : kKivThemes) themes_.emplace(theme, &kivThemePair(theme));
}
