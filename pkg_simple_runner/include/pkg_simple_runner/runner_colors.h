#pragma once

#include <string>

#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_theme_data.h"

// The colours of the runner page in a theme. Each is the theme's own where
// it is legible on what it is drawn on (text 4.5:1, frame lines and icons
// 3:1), else the nearest colour of the same hue that is.
struct RunnerColors {
  KivColor window;         // the page behind the runner
  KivColor frame;          // the runner's border and the line above its action bar
  KivColor logBackground;  // the log area
  KivColor actionBar;      // the action bar, opaque as it shows over the page
  KivColor crumb;          // breadcrumb text and the chevrons between crumbs
  KivColor progressBackground;
  KivColor progressBorder;
  KivColor progressText;  // the counters
  KivColor spinner;
  KivColor primaryBar;    // the green bar of the distribution lists
  KivColor secondaryBar;  // the light-blue bar of the documents
  KivColor snackBar;
  KivColor onSnackBar;
  bool operator==(const RunnerColors&) const = default;
};

RunnerColors runnerColors(const KivThemeData& theme);

// The action bar's tint: the primary colour at 28 %.
inline constexpr int kRunnerActionBarAlpha = 0x47;

// The style rules of the runner page's parts in these colours.
std::string runnerCss(const RunnerColors& colors);
