#pragma once

#include "pkg_themes/kiv_theme_data.h"

// Themes in between: `t` runs from 0 (`a`) to 1 (`b`). Colours mix channel
// by channel, alpha included, and sizes in proportion; what cannot mix (the
// brightness, the flags, a value only one side has) is `a`'s below the
// midpoint and `b`'s from it on. At 0 the result equals `a`, at 1 `b`.
KivColor kivLerpColor(KivColor a, KivColor b, double t);
KivThemeData kivLerpTheme(const KivThemeData& a, const KivThemeData& b, double t);
