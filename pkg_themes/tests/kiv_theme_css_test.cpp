/*
 * Checks the style sheets that kivThemeCss makes from theme data. The sheets go through GTK's own
 * parser, are searched for literal pieces of text, and have colours read back out of them to
 * measure contrast; the colour writer is also run alone under several locales. The literal pieces
 * and ruleColour rely on the exact layout of the sheet, such as its two-space indents, so a change
 * of layout can fail these tests while GTK still accepts the sheet.
 */
#include "pkg_themes/kiv_theme_css.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme.h"

namespace {

// The parse errors GTK reports for a style sheet.
std::vector<std::string> cssErrors(const std::string& css) {
  std::vector<std::string> errors;
  GtkCssProvider* provider = gtk_css_provider_new();
  // The unary plus turns the lambda into a plain function pointer. That works only without
  // captures, so the list travels as the signal's user data.
  g_signal_connect(
      provider, "parsing-error",
      G_CALLBACK(+[](GtkCssProvider*, GtkCssSection* section, GError* error, gpointer data) {
        static_cast<std::vector<std::string>*>(data)->push_back(
            "line " + std::to_string(gtk_css_section_get_start_line(section) + 1) + ": " +
            error->message);
      }),
      &errors);
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  g_object_unref(provider);
  return errors;
}

TEST(KivThemeCss, EveryThemeGivesAStyleSheetThatGtkReadsWithoutError) {
  // A control, using a property GTK does not know. Without it, a handler that was never called
  // would leave every list below empty and the test would pass for nothing.
  ASSERT_EQ(cssErrors("button { colour: red; }").size(), 1u) << "GTK's errors are not heard";
  for (KivTheme theme : kKivThemes) {
    for (const KivThemeData* data : {&kivThemePair(theme).light, &kivThemePair(theme).dark}) {
      EXPECT_EQ(cssErrors(kivThemeCss(*data)), std::vector<std::string>{}) << kivThemeName(theme);
    }
  }
}

TEST(KivThemeCss, CarriesTheThemesColoursAndSizes) {
  const std::string light = kivThemeCss(kivThemePair(KivTheme::Vantorel).light);
  const std::string dark = kivThemeCss(kivThemePair(KivTheme::Vantorel).dark);
  const std::vector<std::string> inLight = {
      "@define-color kiv_primary #005cb2;",
      "button.kiv-filled-button {\n  background-color: #005cb2;\n  background-image: none;\n"
      "  color: #ffffff;\n  border: 2px solid rgba(0, 0, 0, 0.0);",
      "button.kiv-filled-button {\n  border-radius: 5px;\n}",
      "button.kiv-filled-button:hover {\n  background-image: image(rgba(255, 255, 255, 0.059));",
      "button.kiv-filled-button:active, button.kiv-filled-button:checked {\n"
      "  background-image: image(rgba(255, 255, 255, 0.098));",
      "  border: 1px solid #cfd8dc;\n  border-radius: 0px;",
      ".kiv-app-bar {\n  background-color: #005cb2;",
      "  min-height: 56px;",
      "separator {\n  background-color: #b1b1b1;",
      ".kiv-title-large {\n  font-size: 18px;\n  font-weight: 500;",
  };
  for (const std::string& piece : inLight) EXPECT_NE(light.find(piece), std::string::npos) << piece;
  const std::vector<std::string> inDark = {
      "@define-color kiv_primary #4a4a4a;",
      "window, window.background, .kiv-scaffold {\n  background-color: #000000;",
      "dialog, messagedialog, .kiv-dialog {\n  background-color: #4a4a4a;\n",
  };
  for (const std::string& piece : inDark) EXPECT_NE(dark.find(piece), std::string::npos) << piece;
}

TEST(KivThemeCss, WritesColoursTheSameWhateverTheProcessLocale) {
  struct Case {
    KivColor color;
    std::string css;
  };
  // Alpha is written as a fraction of 255, rounded to three decimals: 0x80 is 128 / 255 = 0.502
  // and 0x0F is 15 / 255 = 0.059. The opaque colour takes the hex form.
  const std::vector<Case> cases = {
      {0xFF005CB2, "#005cb2"},
      {0x80FF0000, "rgba(255, 0, 0, 0.502)"},
      {0x00000000, "rgba(0, 0, 0, 0.0)"},
      {0x0FFFFFFF, "rgba(255, 255, 255, 0.059)"},
  };
  // Copied into a string, because later setlocale calls may overwrite the text behind the returned
  // pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // Dutch and German write a decimal comma, and 0,502 inside rgba() would read as two arguments.
  for (const char* locale : {"C", "nl_NL.UTF-8", "de_DE.UTF-8"}) {
    std::setlocale(LC_NUMERIC, locale);
    for (const Case& c : cases) EXPECT_EQ(kivCssColor(c.color), c.css) << locale;
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
}

// The colour a rule of the sheet gives a property ("#rrggbb"), read back.
KivColor ruleColour(const std::string& css, const std::string& selector,
                    const std::string& property) {
  // The line break in front ties the selector to the start of a line, so a longer selector that
  // merely ends in the same words is passed over.
  const std::size_t rule = css.find("\n" + selector + " {\n");
  if (rule == std::string::npos) throw std::runtime_error("no rule " + selector);
  const std::size_t end = css.find('}', rule);
  // The two leading spaces keep "color" from matching inside "background-color". The search can
  // run on into later rules, hence the comparison with end.
  const std::size_t at = css.find("  " + property + ": #", rule);
  if (at == std::string::npos || at > end) {
    throw std::runtime_error("no " + property + " in " + selector);
  }
  // Five stands for the two spaces, the colon, the space and the hash: for "color" the digits
  // start 5 + 5 = 10 characters in.
  const std::string hex = css.substr(at + property.size() + 5, 6);
  return KivColor(0xFF000000u | static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
}

TEST(KivThemeCss, TextAndIconsOfEveryThemeReadOnTheirBackgrounds) {
  struct Pair {
    std::string what;
    std::string foregroundRule;
    std::string foregroundProperty;
    std::string backgroundRule;
    double ratio;
  };
  const std::vector<Pair> pairs = {
      {"dialog text", "dialog label, messagedialog label, .kiv-dialog label", "color",
       "dialog, messagedialog, .kiv-dialog", kKivTextContrast},
      {"app bar text", ".kiv-app-bar label", "color", ".kiv-app-bar", kKivTextContrast},
      {"icons", ".kiv-icon", "color", "window, window.background, .kiv-scaffold",
       kKivGraphicContrast},
      {"page text", "window, window.background, .kiv-scaffold", "color",
       "window, window.background, .kiv-scaffold", kKivTextContrast},
  };
  for (KivTheme theme : kKivThemes) {
    for (const KivThemeData* data : {&kivThemePair(theme).light, &kivThemePair(theme).dark}) {
      const std::string css = kivThemeCss(*data);
      for (const Pair& pair : pairs) {
        const KivColor foreground = ruleColour(css, pair.foregroundRule, pair.foregroundProperty);
        const KivColor background = ruleColour(css, pair.backgroundRule, "background-color");
        EXPECT_GE(kivContrastRatio(foreground, background), pair.ratio)
            << kivThemeName(theme) << (data->isLight() ? " light " : " dark ") << pair.what;
      }
    }
  }
}

}  // namespace
