/*
 * Builds a complete theme from a single seed colour. The seed becomes a colour scheme, and the
 * theme's parts then pick their colours from the roles of that scheme.
 */
#include "pkg_themes/kiv_theme_data.h"

// The two brightness values act separately: schemeBrightness decides the scheme's colours, while
// brightness decides the few light-or-dark choices made here. Members not assigned, such as the
// button and dialog extensions, keep their defaults.
KivThemeData KivThemeData::standard(KivBrightness brightness, std::uint32_t seed,
                                    KivBrightness schemeBrightness) {
  const KivColorScheme s = KivColorScheme::fromSeed(seed, schemeBrightness);
  const bool light = brightness == KivBrightness::light;
  KivThemeData t;
  t.brightness = brightness;
  t.colorScheme = s;
  t.accent = s.secondary;
  t.primaryColor = light ? s.primary : s.surface;
  t.primaryColorDark = s.primaryContainer;
  t.primaryColorLight = s.inversePrimary;
  t.highlightColor = light ? 0x66BCBCBC : 0x40CCCCCC;
  // 0x61 is 97 of 255, so disabled content shows at about 38 %.
  t.disabledColor = KivColor(s.onSurface).withAlpha(0x61);
  t.scaffoldBackground = s.background;
  t.canvasColor = s.background;
  t.cardColor = s.surface;
  t.dividerColor = s.outlineVariant;
  t.drawerBackground = s.surface;
  t.popupMenuBackground = s.surfaceContainer;
  t.iconColor = s.onSurface;
  t.textTheme.color = s.onSurface;
  t.primaryTextTheme.color = s.onPrimary;
  t.appBar = {.background = s.surface, .foreground = s.onSurface, .icon = s.onSurface};
  t.appBar.toolbarHeight = 64;
  t.dialog = {.background = s.surfaceContainer, .radius = 28};
  t.filledButton = {.background = s.primary, .foreground = s.onPrimary, .icon = s.onPrimary};
  t.filledButton.radius = 20;
  t.elevatedButton = {.background = s.surfaceContainer, .foreground = s.primary, .icon = s.primary};
  t.elevatedButton.radius = 20;
  // No background is named for text and outlined buttons, so theirs stays at the struct's default.
  t.textButton = {.foreground = s.primary, .icon = s.primary};
  t.textButton.radius = 20;
  t.outlinedButton = {.foreground = s.primary, .icon = s.primary};
  t.outlinedButton.radius = 20;
  t.outlinedButton.sideWidth = 1;
  t.outlinedButton.side = s.outline;
  t.snackBar = {.background = s.inverseSurface, .text = s.onInverseSurface, .fontSize = 14};
  // 0xE6 is 230 of 255, so the tooltip is about 90 % opaque.
  t.tooltip = {.background = light ? 0xE6616161 : 0xE6FFFFFF,
               .text = light ? kKivWhite : kKivBlack};
  return t;
}
