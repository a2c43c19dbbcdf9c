/*
 * Turns a KivThemeData into one GTK style sheet held in a string. kivThemeCss first asks
 * kivLegibleColors for foregrounds that stand out from their backgrounds, then feeds colour
 * definitions and rules into a Sheet, which appends text in call order and hands it over at the
 * end. Colours pass through kivCssColor and lengths through px, so output format is decided in
 * those two places. The order of calls matters: where two selectors weigh the same in CSS, the
 * later rule wins, and several state rules depend on that.
 */
#include "pkg_themes/kiv_theme_css.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_contrast.h"

namespace {

// Rounds to whole pixels, halves away from zero: 13.5 gives "14px" and 0.4 gives "0px".
std::string px(double value) {
  return intToText(std::llround(value)) + "px";
}

// Keeps the low eight bits only, high digit first: 0x5C gives "5c". The braces build a string of
// exactly two characters, so a leading zero stays, as #rrggbb needs.
std::string hex2(int value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// Style rules, one declaration a line.
class Sheet {
 public:
  // The rules below write their colours out in full, so these names serve style sheets that refer
  // to them as @name.
  void define(std::string_view name, KivColor color) {
    text_ += "@define-color " + std::string(name) + " " + kivCssColor(color) + ";\n";
  }
  // Each call adds its own block, even for a selector used before; CSS then merges the blocks.
  // Names and values go in as they are, without escaping, so callers must pass valid CSS.
  void rule(std::string_view selector,
            std::initializer_list<std::pair<std::string_view, std::string>> declarations) {
    text_ += "\n" + std::string(selector) + " {\n";
    for (const auto& [property, value] : declarations) {
      text_ += "  " + std::string(property) + ": " + value + ";\n";
    }
    text_ += "}\n";
  }
  // Moves the text out instead of copying it, so call it last: the sheet's content is unspecified
  // afterwards.
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

// A one-colour image is painted above background-color, so a state rule can tint a widget without
// knowing or replacing its base colour.
std::string overlay(KivColor color, int alpha) {
  return "image(" + kivCssColor(color.withAlpha(alpha)) + ")";
}

// The width is rounded by px, so a width below 0.5 becomes "0px" and draws no line.
std::string border(double width, KivColor color) {
  return px(width) + " solid " + kivCssColor(color);
}

// Writes the base look first and the states after it. Optional parts get a block only when the
// style sets them; otherwise whatever other rules say stays in force.
void button(Sheet& sheet, const std::string& selector, const KivButtonStyle& style) {
  sheet.rule(selector, {{"background-color", kivCssColor(style.background)},
                        {"background-image", "none"},
                        {"color", kivCssColor(style.foreground)},
                        {"border", border(style.sideWidth, style.side)},
                        {"box-shadow", "none"},
                        {"text-shadow", "none"}});
  // Tests whether a radius is present, not whether it is above zero: a radius of 0 still writes
  // "0px" and squares the corners.
  if (style.radius) sheet.rule(selector, {{"border-radius", px(*style.radius)}});
  if (style.noPadding) sheet.rule(selector, {{"padding", "0"}});
  // The button's class makes this heavier than the general .kiv-icon rule and the app bar's icon
  // rule, so an icon inside the button follows the button.
  sheet.rule(selector + " image, " + selector + " .kiv-icon", {{"color", kivCssColor(style.icon)}});
  if (style.overlay) {
    sheet.rule(selector + ":hover",
               {{"background-image", overlay(*style.overlay, style.hoverAlpha)}});
    // Must follow the hover rule. A pressed button under the pointer matches both with equal
    // weight, and the later one decides.
    sheet.rule(selector + ":active, " + selector + ":checked",
               {{"background-image", overlay(*style.overlay, style.pressedAlpha)}});
  }
  if (style.disabledForeground) {
    // Labels are named as well because a rule that hits a label directly, such as the app bar's,
    // beats a colour inherited from the button.
    sheet.rule(selector + ":disabled, " + selector + ":disabled label",
               {{"color", kivCssColor(*style.disabledForeground)}});
  }
}

void textStyle(Sheet& sheet, std::string_view name, const KivTextStyle& style) {
  sheet.rule("." + std::string(name),
             {{"font-size", px(style.size)}, {"font-weight", intToText(style.weight)}});
}

}  // namespace

// Each foreground is checked against the background it is drawn on, with the text threshold for
// words and links and the graphic threshold for icons. A colour that already passes comes back
// unchanged, a failing one is moved until it passes, so a theme may hold pairs that are too close
// without the sheet showing them that way.
KivLegibleColors kivLegibleColors(const KivThemeData& t) {
  return {
      .icon = kivLegibleOn(t.iconColor, {t.scaffoldBackground}, kKivGraphicContrast),
      .onAppBar = kivLegibleOn(t.appBar.foreground, {t.appBar.background}, kKivTextContrast),
      .appBarIcon = kivLegibleOn(t.appBar.icon, {t.appBar.background}, kKivGraphicContrast),
      .onDialog = kivLegibleOn(t.textTheme.color, {t.dialog.background}, kKivTextContrast),
      .dialogLink = kivLegibleOn(t.colorScheme.primary, {t.dialog.background}, kKivTextContrast),
      .onTooltip = kivLegibleOn(t.tooltip.text, {t.tooltip.background}, kKivTextContrast),
  };
}

// Opaque colours take the short form, others rgba(): 0xFF005CB2 gives "#005cb2" and 0x80005CB2
// gives "rgba(0, 92, 178, 0.502)".
std::string kivCssColor(KivColor color) {
  if (color.alpha() == 255)
    return "#" + hex2(color.red()) + hex2(color.green()) + hex2(color.blue());
  // Three decimals keep all alphas apart, since one step is about 0.0039. 128 / 255 = 0.50196
  // becomes 0.502, 254 becomes 0.996 and not 1, and 1 becomes 0.004 and not 0.
  const double alpha = std::round(color.alpha() / 255.0 * 1000.0) / 1000.0;
  return "rgba(" + intToText(color.red()) + ", " + intToText(color.green()) + ", " +
         intToText(color.blue()) + ", " + doubleToText(alpha) + ")";
}

// Goes from general to specific: named colours, window defaults, the toolkit's controls, then the
// theme's own buttons and containers. Before moving a rule, compare its selector's weight with its
// neighbours, as some win only by coming later.
std::string kivThemeCss(const KivThemeData& t) {
  const KivColorScheme& s = t.colorScheme;
  const KivLegibleColors shown = kivLegibleColors(t);
  const KivColor icon = shown.icon;
  const KivColor onAppBar = shown.onAppBar;
  const KivColor appBarIcon = shown.appBarIcon;
  const KivColor onDialog = shown.onDialog;
  const KivColor dialogLink = shown.dialogLink;
  const KivColor onTooltip = shown.onTooltip;
  Sheet sheet;
  sheet.define("kiv_primary", s.primary);
  sheet.define("kiv_on_primary", s.onPrimary);
  sheet.define("kiv_secondary", s.secondary);
  sheet.define("kiv_tertiary", s.tertiary);
  sheet.define("kiv_accent", t.accent);
  sheet.define("kiv_background", t.scaffoldBackground);
  sheet.define("kiv_on_background", t.textTheme.color);
  sheet.define("kiv_surface", s.surface);
  sheet.define("kiv_on_surface", s.onSurface);
  sheet.define("kiv_outline", s.outline);
  sheet.define("kiv_error", s.error);
  sheet.define("kiv_divider", t.dividerColor);
  sheet.define("kiv_disabled", t.disabledColor);
  sheet.define("kiv_highlight", t.highlightColor);
  sheet.define("kiv_icon", icon);
  sheet.define("kiv_app_bar", t.appBar.background);
  sheet.define("kiv_on_app_bar", t.appBar.foreground);

  // Sets the defaults that widgets inherit when no rule below names a colour for them.
  sheet.rule("window, window.background, .kiv-scaffold",
             {{"background-color", kivCssColor(t.scaffoldBackground)},
              {"color", kivCssColor(t.textTheme.color)}});
  sheet.rule("label", {{"font-size", px(t.textTheme.bodyMedium.size)}});
  sheet.rule(
      "selection, *:selected",
      {{"background-color", kivCssColor(t.highlightColor)},
       {"color", kivCssColor(ColorExtension::mostContrastingBlackOrWhite(t.highlightColor))}});

  sheet.rule(".kiv-app-bar", {{"background-color", kivCssColor(t.appBar.background)},
                              {"background-image", "none"},
                              {"color", kivCssColor(onAppBar)},
                              {"min-height", px(t.appBar.toolbarHeight)}});
  // A button in the bar has its own text colour, which its label would inherit; naming the label
  // directly gives it the bar's colour instead.
  sheet.rule(".kiv-app-bar label", {{"color", kivCssColor(onAppBar)}});
  sheet.rule(".kiv-app-bar image, .kiv-app-bar .kiv-icon", {{"color", kivCssColor(appBarIcon)}});

  // One class weighs less than the two in the app bar's icon rule, so this later rule leaves icons
  // in the bar alone.
  sheet.rule(".kiv-icon", {{"color", kivCssColor(icon)}});
  // The toolkit's own controls (plain buttons, menu buttons, combo boxes and
  // their menus, text views, check boxes) take the theme's colours too, so
  // none of them stays light in a dark theme.
  const KivColor control = t.canvasColor;
  // Serves as text colour and as tint, so hovering darkens controls where onSurface is dark and
  // lightens them where it is light.
  const KivColor onControl = s.onSurface;
  // A background image covers the background colour, so an image set by the toolkit's theme has to
  // be cleared before the colour can show.
  sheet.rule("button, combobox button, button.combo", {{"background-color", kivCssColor(control)},
                                                       {"background-image", "none"},
                                                       {"color", kivCssColor(onControl)},
                                                       {"border-color", kivCssColor(s.outline)},
                                                       {"box-shadow", "none"},
                                                       {"text-shadow", "none"},
                                                       {"-gtk-icon-shadow", "none"}});
  // Only the resting colour and border vanish; the hover and pressed rules below set the image, so
  // flat buttons still react.
  sheet.rule("button.flat", {{"background-color", "transparent"}, {"border-color", "transparent"}});
  // Alpha runs to 255, so 20 is about 8 % here and 41 in the pressed rule about 16 %.
  sheet.rule("button:hover, combobox button:hover", {{"background-image", overlay(onControl, 20)}});
  sheet.rule("button:active, button:checked, combobox button:active",
             {{"background-image", overlay(onControl, 41)}});
  sheet.rule("button:disabled, button:disabled label", {{"color", kivCssColor(t.disabledColor)}});
  sheet.rule("menu, .menu, combobox window menu",
             {{"background-color", kivCssColor(t.popupMenuBackground)},
              {"color", kivCssColor(onControl)}});
  sheet.rule("menuitem, menuitem label, modelbutton", {{"color", kivCssColor(onControl)}});
  // Here the translucent colour (31 of 255, about 12 %) is the background itself, and the menu's
  // own background shows through it.
  sheet.rule("menuitem:hover, modelbutton:hover",
             {{"background-color", kivCssColor(onControl.withAlpha(31))}});
  sheet.rule("textview, textview text, treeview.view",
             {{"background-color", kivCssColor(control)}, {"color", kivCssColor(onControl)}});
  sheet.rule("check, radio", {{"background-color", kivCssColor(control)},
                              {"background-image", "none"},
                              {"border-color", kivCssColor(s.outline)},
                              {"color", kivCssColor(onControl)}});
  // These four must come after the plain button rules. "button.kiv-filled-button" weighs the same
  // as "button:hover", so its later "background-image: none" wins and a style without an overlay
  // shows no hover tint.
  button(sheet, "button.kiv-filled-button", t.filledButton);
  button(sheet, "button.kiv-elevated-button", t.elevatedButton);
  button(sheet, "button.kiv-text-button", t.textButton);
  button(sheet, "button.kiv-outlined-button", t.outlinedButton);
  // Icon buttons: flat, tinted with the icon colour when hovered (8 %) and
  // pressed (1 %); round unless they carry a caption.
  sheet.rule("button.kiv-icon-button", {{"background-color", "transparent"},
                                        {"background-image", "none"},
                                        {"border-color", "transparent"},
                                        {"box-shadow", "none"},
                                        {"border-radius", "4px"}});
  // The extra class outweighs the 4px rule. A radius larger than the button is scaled down to fit,
  // which leaves fully rounded ends at whatever size.
  sheet.rule("button.kiv-icon-button.kiv-round", {{"border-radius", "9999px"}});
  sheet.rule("button.kiv-icon-button:hover",
             {{"background-image", overlay(t.iconColor, kKivHoverTintAlpha)}});
  // Comes after the hover rule with equal weight, so while pressed this tint replaces the hover
  // tint and does not add to it.
  sheet.rule("button.kiv-icon-button:active",
             {{"background-image", overlay(t.iconColor, kKivHighlightTintAlpha)}});

  // A tooltip without a border colour gets an explicit "none", which also removes a border set by
  // the toolkit's theme; the width is then ignored.
  sheet.rule(
      "tooltip, tooltip.background",
      {{"background-color", kivCssColor(t.tooltip.background)},
       {"border", t.tooltip.border ? border(t.tooltip.borderWidth, *t.tooltip.border) : "none"},
       {"border-radius", px(t.tooltip.radius)}});
  sheet.rule("tooltip label",
             {{"color", kivCssColor(onTooltip)}, {"font-size", px(t.tooltip.fontSize)}});

  // A separator has no content to give it size, so both minimums are set and it shows in either
  // orientation.
  sheet.rule("separator", {{"background-color", kivCssColor(t.dividerColor)},
                           {"min-width", "1px"},
                           {"min-height", "1px"}});
  sheet.rule("dialog, messagedialog, .kiv-dialog",
             {{"background-color", kivCssColor(t.dialog.background)},
              {"color", kivCssColor(onDialog)},
              {"border-radius", px(t.dialog.radius)}});
  sheet.rule("dialog label, messagedialog label, .kiv-dialog label",
             {{"color", kivCssColor(onDialog)}});
  // Each link selector outweighs the dialog's label rule above, so links keep their own colour
  // inside labels.
  sheet.rule("dialog *:link, dialog label link, .kiv-dialog *:link",
             {{"color", kivCssColor(dialogLink)}});
  sheet.rule(".kiv-drawer", {{"background-color", kivCssColor(t.drawerBackground)}});
  sheet.rule("popover", {{"background-color", kivCssColor(t.popupMenuBackground)}});
  sheet.rule(".kiv-snack-bar", {{"background-color", kivCssColor(t.snackBar.background)},
                                {"color", kivCssColor(t.snackBar.text)},
                                {"font-size", px(t.snackBar.fontSize)}});

  sheet.rule("entry", {{"background-color", kivCssColor(t.canvasColor)},
                       {"color", kivCssColor(s.onSurface)},
                       {"border-color", kivCssColor(s.outline)}});
  // Changes the border alone; background and text still come from the plain entry rule.
  sheet.rule("entry:focus", {{"border-color", kivCssColor(t.primaryColor)}});

  // The :checked state outweighs the plain check rule, so a ticked box swaps the control colours
  // for the primary pair.
  sheet.rule("checkbutton check:checked, check:checked",
             {{"background-color", kivCssColor(s.primary)}, {"color", kivCssColor(s.onPrimary)}});

  // A class outweighs the bare label selector, so a label carrying one of these classes takes this
  // size instead of the body-medium default.
  textStyle(sheet, "kiv-body-large", t.textTheme.bodyLarge);
  textStyle(sheet, "kiv-body-medium", t.textTheme.bodyMedium);
  textStyle(sheet, "kiv-body-small", t.textTheme.bodySmall);
  textStyle(sheet, "kiv-title-large", t.textTheme.titleLarge);
  textStyle(sheet, "kiv-title-medium", t.textTheme.titleMedium);
  textStyle(sheet, "kiv-title-small", t.textTheme.titleSmall);
  return sheet.take();
}
