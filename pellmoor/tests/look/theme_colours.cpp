// Prints the colours the product's screens should show in the brand theme,
// light and dark, as the theme code computes them: one "mode.part #rrggbb"
// line each. The look test compares screenshots of the real program with
// these values.
#include <cstdio>
#include <string>

#include "pkg_application_scaffold/kiv_scaffold.h"
#include "pkg_simple_runner/runner_colors.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_border_container.h"
#include "pkg_widgets/kiv_footer.h"

namespace {

void print(const std::string& mode, const std::string& part, KivColor colour) {
  const std::string line = mode + "." + part + " " + kivCssColor(colour.withAlpha(0xFF)) + "\n";
  std::fputs(line.c_str(), stdout);
}

void printTheme(const std::string& mode, const KivThemeData& theme) {
  const KivBorderContainerColors frame = kivBorderContainerColors(&theme);
  const KivLegibleColors legible = kivLegibleColors(theme);
  const RunnerColors runner = runnerColors(theme);
  print(mode, "window", theme.scaffoldBackground);
  print(mode, "frame", frame.border);
  print(mode, "frame_title", frame.title);
  print(mode, "filled_button", theme.colorScheme.primary);
  print(mode, "app_bar", theme.appBar.background);
  print(mode, "app_bar_text", legible.onAppBar);
  print(mode, "divider", kivActionsDividerColor(&theme));
  print(mode, "icon", legible.icon);
  print(mode, "dialog", theme.dialog.background);
  print(mode, "dialog_text", legible.onDialog);
  print(mode, "footer_text", kivFooterGrey(&theme));
  print(mode, "runner_frame", runner.frame);
  print(mode, "log", runner.logBackground);
  print(mode, "action_bar", runner.actionBar);
  print(mode, "crumb", runner.crumb);
  print(mode, "progress", runner.progressBackground);
  print(mode, "progress_border", runner.progressBorder);
  print(mode, "progress_text", runner.progressText);
  print(mode, "spinner", runner.spinner);
  print(mode, "primary_bar", runner.primaryBar);
  print(mode, "secondary_bar", runner.secondaryBar);
}

}  // namespace

int main() {
  const KivThemeModel themes;
  printTheme("light", themes.light());
  printTheme("dark", themes.dark());
  return 0;
}
