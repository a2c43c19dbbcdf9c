#pragma once

#include <string>

#include "pkg_themes/kiv_theme_data.h"

// The GTK 3 style sheet of a theme, to be loaded into one CSS provider for
// the whole screen (and replaced when the theme changes).
//
// It defines named colours for the screens' own rules (@kiv_primary,
// @kiv_on_primary, @kiv_secondary, @kiv_tertiary, @kiv_accent, @kiv_background,
// @kiv_on_background, @kiv_surface, @kiv_on_surface, @kiv_outline,
// @kiv_error, @kiv_divider, @kiv_disabled, @kiv_highlight, @kiv_icon,
// @kiv_app_bar, @kiv_on_app_bar) and styles the toolkit's own nodes (window,
// tooltip, separator, dialog, popover and menu, entry, buttons, combo boxes,
// text views, check buttons, selection) and these style classes of the kit's parts:
//   .kiv-app-bar                 the app bar (its labels and icons in its
//                                foreground colour)
//   .kiv-filled-button, .kiv-elevated-button, .kiv-text-button,
//   .kiv-outlined-button, .kiv-icon-button (.kiv-round: a round one)
//   .kiv-icon                    an icon in the theme's icon colour
//   .kiv-dialog, .kiv-drawer, .kiv-snack-bar
//   .kiv-body-large, .kiv-body-medium, .kiv-body-small,
//   .kiv-title-large, .kiv-title-medium, .kiv-title-small   text styles
std::string kivThemeCss(const KivThemeData& theme);

// The colours the sheet draws text and icons in: the theme's own where they
// read on their background (text 4.5:1, icons 3:1), else the nearest colour
// of the same hue that does.
struct KivLegibleColors {
  KivColor icon;        // .kiv-icon on the page
  KivColor onAppBar;    // the app bar's text
  KivColor appBarIcon;  // the app bar's icons
  KivColor onDialog;    // dialog text
  KivColor dialogLink;  // links in dialogs
  KivColor onTooltip;   // tooltip text
};
KivLegibleColors kivLegibleColors(const KivThemeData& theme);

// The opacity (of 255) of an icon button's tint in its colour: when hovered
// (8 %) and when pressed (1 %).
inline constexpr int kKivHoverTintAlpha = 20;
inline constexpr int kKivHighlightTintAlpha = 3;

// A colour as CSS text: "#rrggbb" when opaque, else "rgba(r, g, b, a)".
std::string kivCssColor(KivColor color);
