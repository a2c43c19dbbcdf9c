/*
 * Derives the runner's colours from a theme and writes them out as one style sheet. runnerColors
 * settles a background before the colours drawn on it, because a foreground is fitted to the
 * backgrounds it meets. runnerCss only formats the finished set. Its class names must match those
 * the widgets add to their style contexts.
 */
#include "pkg_simple_runner/runner_colors.h"

#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme_css.h"

namespace {

constexpr KivColor kProgressGreen{0xFF4CAF50};
constexpr KivColor kProgressLightBlue{0xFF03A9F4};

}  // namespace

RunnerColors runnerColors(const KivThemeData& theme) {
  const KivColorScheme& scheme = theme.colorScheme;
  const KivColor primary = scheme.primary;
  RunnerColors c;
  c.window = theme.scaffoldBackground;
  // A dialog background with alpha 0 counts as not set, and the scheme's surface takes its place.
  c.logBackground =
      theme.dialog.background.alpha() != 0 ? theme.dialog.background : KivColor(scheme.surface);
  // The frame touches both the window and the log, so it is fitted to both; the two must be filled
  // in before this line.
  c.frame = kivLegibleOn(primary, {c.window, c.logBackground}, kKivGraphicContrast);
  c.actionBar = kivComposite(primary.withAlpha(kRunnerActionBarAlpha), c.window);
  // Fitted to the mixed colour of the bar, not to the translucent tint, so the action bar has to
  // be worked out first.
  c.crumb = kivLegibleOn(scheme.onSecondary, {c.actionBar}, kKivTextContrast);
  // A primaryContainer of 0 counts as not set and falls back to primary.
  const KivColor container =
      scheme.primaryContainer != 0 ? scheme.primaryContainer : scheme.primary;
  c.progressBackground = ColorExtension::darken(container, 30);
  // The border has the window on its outside and the box on its inside, so it is fitted to both.
  c.progressBorder = kivLegibleOn(primary, {c.window, c.progressBackground}, kKivGraphicContrast);
  c.progressText = kivLegibleOn(theme.textTheme.color, {c.progressBackground}, kKivTextContrast);
  c.spinner = kivLegibleOn(primary, {c.progressBackground}, kKivGraphicContrast);
  // The bars lie on the progress box (their empty part is the box's colour
  // inside an outline); on the light box the green and the light blue are
  // too pale and go darker in their own hue.
  c.primaryBar = kivLegibleOn(kProgressGreen, {c.progressBackground}, kKivGraphicContrast);
  c.secondaryBar = kivLegibleOn(kProgressLightBlue, {c.progressBackground}, kKivGraphicContrast);
  c.snackBar = theme.snackBar.background;
  c.onSnackBar = kivLegibleOn(theme.snackBar.text, {c.snackBar}, kKivTextContrast);
  return c;
}

std::string runnerCss(const RunnerColors& c) {
  const std::string frame = kivCssColor(c.frame);
  // The trough's outline is an inset shadow rather than a border, so it takes no room from the 10
  // px bar. The bars set background and not just background-color, which also clears an image a
  // GTK theme may have put there.
  return "\n.worker-runner { border: 1px solid " + frame +
         "; border-radius: 5px; }\n"
         ".worker-runner-log { border-radius: 5px 5px 0 0; }\n"
         ".worker-runner-log, .worker-runner-log scrolledwindow, .worker-runner-log viewport "
         "{ background-color: " +
         kivCssColor(c.logBackground) +
         "; }\n"
         ".worker-runner separator { background-color: " +
         frame +
         "; min-height: 1px; }\n"
         ".worker-runner-actions { background-color: " +
         kivCssColor(c.actionBar) +
         "; border-radius: 0 0 5px 5px; }\n"
         ".worker-runner-crumbs label, .worker-runner-crumbs .kiv-icon { color: " +
         kivCssColor(c.crumb) +
         "; }\n"
         ".worker-progress { background-color: " +
         kivCssColor(c.progressBackground) + "; border: 1px solid " +
         kivCssColor(c.progressBorder) +
         "; border-radius: 5px; }\n"
         ".worker-progress label { color: " +
         kivCssColor(c.progressText) +
         "; }\n"
         ".worker-progress trough { min-height: 10px; border: none; border-radius: 5px; "
         "background: " +
         kivCssColor(c.progressBackground) + "; box-shadow: inset 0 0 0 1px " +
         kivCssColor(c.progressBorder) +
         "; }\n"
         ".worker-progress progress { min-height: 10px; border: none; border-radius: 5px; }\n"
         ".worker-progress-primary progress { background: " +
         kivCssColor(c.primaryBar) +
         "; }\n"
         ".worker-progress-secondary progress { background: " +
         kivCssColor(c.secondaryBar) +
         "; }\n"
         ".kiv-snack-bar { background-color: " +
         kivCssColor(c.snackBar) +
         "; }\n.kiv-snack-bar label { color: " + kivCssColor(c.onSnackBar) + "; }\n";
}
