/*
 * Computes the theme that lies at a fraction t between two others, for instance to animate a
 * change of theme. kivLerpTheme walks through the members and passes each to a blend for its type:
 * colours channel by channel, lengths as plain numbers, and flags, weights and brightness by a
 * switch halfway. Nested structs have their own lerp overloads, which end in the same few helpers.
 * Nothing here limits t, so callers must keep it between 0 and 1.
 */
#include "pkg_themes/kiv_theme_lerp.h"

#include <cmath>

namespace {

// a × (1 − t) + b × t: exactly a at 0 and b at 1.
double mix(double a, double b, double t) {
  // The shorter a + (b − a) × t can miss b by a rounding error at t = 1.
  return a * (1 - t) + b * t;
}

// Rounds to the nearest step, halves away from zero: 0 and 255 at 0.5 give 127.5, so 128. With t
// from 0 to 1 the result lies between a and b and fits in eight bits, which kivLerpColor needs
// when it packs the channels. It returns an unsigned type because an alpha of 128 or more, shifted
// by 24, does not fit in a signed int.
std::uint32_t channel(int a, int b, double t) {
  return static_cast<std::uint32_t>(std::lround(mix(a, b, t)));
}

// For values with nothing in between. The switch falls exactly at the middle: 0.49 still gives a,
// 0.5 already gives b.
template <class T>
T pick(const T& a, const T& b, double t) {
  return t < 0.5 ? a : b;
}

// Blends only when both colours are set. If one is missing there is nothing to blend with, so the
// colour appears or vanishes at the midpoint without fading.
std::optional<KivColor> lerp(const std::optional<KivColor>& a, const std::optional<KivColor>& b,
                             double t) {
  if (a && b) return kivLerpColor(*a, *b, t);
  return pick(a, b, t);
}

// Radii 20 and 4 give 16 at 0.25. With 20 and no radius, 20 holds up to the midpoint and then the
// radius is unset, which makes the style sheet leave it out.
std::optional<double> lerp(const std::optional<double>& a, const std::optional<double>& b,
                           double t) {
  if (a && b) return mix(*a, *b, t);
  return pick(a, b, t);
}

// The scheme stores bare numbers where the theme uses KivColor, so this wraps and unwraps around
// the same blend.
std::uint32_t lerpArgb(std::uint32_t a, std::uint32_t b, double t) {
  return kivLerpColor(a, b, t).argb;
}

// Each role is listed by hand. A role added to the scheme needs a line here, or the blended scheme
// keeps its default for it.
KivColorScheme lerp(const KivColorScheme& a, const KivColorScheme& b, double t) {
  KivColorScheme s;
  // Brightness flips at the midpoint while the colours move gradually, so just around 0.5 it says
  // little about how light the colours are.
  s.brightness = pick(a.brightness, b.brightness, t);
  auto c = [t](std::uint32_t x, std::uint32_t y) { return lerpArgb(x, y, t); };
  s.primary = c(a.primary, b.primary);
  s.onPrimary = c(a.onPrimary, b.onPrimary);
  s.primaryContainer = c(a.primaryContainer, b.primaryContainer);
  s.onPrimaryContainer = c(a.onPrimaryContainer, b.onPrimaryContainer);
  s.secondary = c(a.secondary, b.secondary);
  s.onSecondary = c(a.onSecondary, b.onSecondary);
  s.secondaryContainer = c(a.secondaryContainer, b.secondaryContainer);
  s.onSecondaryContainer = c(a.onSecondaryContainer, b.onSecondaryContainer);
  s.tertiary = c(a.tertiary, b.tertiary);
  s.onTertiary = c(a.onTertiary, b.onTertiary);
  s.tertiaryContainer = c(a.tertiaryContainer, b.tertiaryContainer);
  s.onTertiaryContainer = c(a.onTertiaryContainer, b.onTertiaryContainer);
  s.error = c(a.error, b.error);
  s.onError = c(a.onError, b.onError);
  s.errorContainer = c(a.errorContainer, b.errorContainer);
  s.onErrorContainer = c(a.onErrorContainer, b.onErrorContainer);
  s.background = c(a.background, b.background);
  s.onBackground = c(a.onBackground, b.onBackground);
  s.surface = c(a.surface, b.surface);
  s.onSurface = c(a.onSurface, b.onSurface);
  s.surfaceVariant = c(a.surfaceVariant, b.surfaceVariant);
  s.onSurfaceVariant = c(a.onSurfaceVariant, b.onSurfaceVariant);
  s.surfaceTint = c(a.surfaceTint, b.surfaceTint);
  s.surfaceContainer = c(a.surfaceContainer, b.surfaceContainer);
  s.outline = c(a.outline, b.outline);
  s.outlineVariant = c(a.outlineVariant, b.outlineVariant);
  s.shadow = c(a.shadow, b.shadow);
  s.scrim = c(a.scrim, b.scrim);
  s.inverseSurface = c(a.inverseSurface, b.inverseSurface);
  s.onInverseSurface = c(a.onInverseSurface, b.onInverseSurface);
  s.inversePrimary = c(a.inversePrimary, b.inversePrimary);
  return s;
}

// Size moves smoothly, 14 to 22 giving 16 at 0.25, but the weight is a's or b's and never a value
// in between.
KivTextStyle lerp(const KivTextStyle& a, const KivTextStyle& b, double t) {
  return {mix(a.size, b.size, t), pick(a.weight, b.weight, t)};
}

// Filled by position, so the order here must match the order of the struct's members; two swapped
// text styles would still compile. The overload for a single style must stay above this one to be
// found.
KivTextTheme lerp(const KivTextTheme& a, const KivTextTheme& b, double t) {
  return {kivLerpColor(a.color, b.color, t),   lerp(a.bodyLarge, b.bodyLarge, t),
          lerp(a.bodyMedium, b.bodyMedium, t), lerp(a.bodySmall, b.bodySmall, t),
          lerp(a.titleLarge, b.titleLarge, t), lerp(a.titleMedium, b.titleMedium, t),
          lerp(a.titleSmall, b.titleSmall, t)};
}

// Named initialisers must follow the order in which the struct declares its members. The alphas
// are whole numbers, so they are rounded after mixing: 20 and 41 give 30.5 and then 31 at the
// midpoint. The casts are needed because braces refuse a narrowing conversion.
KivButtonStyle lerp(const KivButtonStyle& a, const KivButtonStyle& b, double t) {
  return {.background = kivLerpColor(a.background, b.background, t),
          .foreground = kivLerpColor(a.foreground, b.foreground, t),
          .disabledForeground = lerp(a.disabledForeground, b.disabledForeground, t),
          .icon = kivLerpColor(a.icon, b.icon, t),
          .overlay = lerp(a.overlay, b.overlay, t),
          .hoverAlpha = static_cast<int>(std::lround(mix(a.hoverAlpha, b.hoverAlpha, t))),
          .pressedAlpha = static_cast<int>(std::lround(mix(a.pressedAlpha, b.pressedAlpha, t))),
          .radius = lerp(a.radius, b.radius, t),
          .sideWidth = mix(a.sideWidth, b.sideWidth, t),
          .side = kivLerpColor(a.side, b.side, t),
          .noPadding = pick(a.noPadding, b.noPadding, t),
          .handCursor = pick(a.handCursor, b.handCursor, t)};
}

// The title jumps between its two positions at the midpoint, while the bar's height changes
// smoothly.
KivAppBarTheme lerp(const KivAppBarTheme& a, const KivAppBarTheme& b, double t) {
  return {.background = kivLerpColor(a.background, b.background, t),
          .foreground = kivLerpColor(a.foreground, b.foreground, t),
          .icon = kivLerpColor(a.icon, b.icon, t),
          .centerTitle = pick(a.centerTitle, b.centerTitle, t),
          .toolbarHeight = mix(a.toolbarHeight, b.toolbarHeight, t)};
}

KivDialogTheme lerp(const KivDialogTheme& a, const KivDialogTheme& b, double t) {
  return {.background = kivLerpColor(a.background, b.background, t),
          .radius = mix(a.radius, b.radius, t)};
}

KivSnackBarTheme lerp(const KivSnackBarTheme& a, const KivSnackBarTheme& b, double t) {
  return {.background = kivLerpColor(a.background, b.background, t),
          .text = kivLerpColor(a.text, b.text, t),
          .fontSize = mix(a.fontSize, b.fontSize, t)};
}

// The border's colour follows the rule for optional colours, but its width mixes regardless. With
// a border on one side only, the line shows up or goes at the midpoint with the width reached by
// then.
KivTooltipTheme lerp(const KivTooltipTheme& a, const KivTooltipTheme& b, double t) {
  return {.background = kivLerpColor(a.background, b.background, t),
          .border = lerp(a.border, b.border, t),
          .borderWidth = mix(a.borderWidth, b.borderWidth, t),
          .radius = mix(a.radius, b.radius, t),
          .text = kivLerpColor(a.text, b.text, t),
          .fontSize = mix(a.fontSize, b.fontSize, t)};
}

// Minimum sizes and padding glide, whereas the three flags switch together at the midpoint.
KivButtonThemeExtension lerp(const KivButtonThemeExtension& a, const KivButtonThemeExtension& b,
                             double t) {
  return {.minWidth = mix(a.minWidth, b.minWidth, t),
          .minHeight = mix(a.minHeight, b.minHeight, t),
          .size = mix(a.size, b.size, t),
          .innerPadding = mix(a.innerPadding, b.innerPadding, t),
          .dense = pick(a.dense, b.dense, t),
          .filledButtonShowsIcon = pick(a.filledButtonShowsIcon, b.filledButtonShowsIcon, t),
          .iconButtonShowsIcon = pick(a.iconButtonShowsIcon, b.iconButtonShowsIcon, t)};
}

KivDialogThemeExtension lerp(const KivDialogThemeExtension& a, const KivDialogThemeExtension& b,
                             double t) {
  return {.titleBackground = kivLerpColor(a.titleBackground, b.titleBackground, t),
          .background = kivLerpColor(a.background, b.background, t),
          .buttonBackground = kivLerpColor(a.buttonBackground, b.buttonBackground, t),
          .onTitleBackground = kivLerpColor(a.onTitleBackground, b.onTitleBackground, t),
          .onBackground = kivLerpColor(a.onBackground, b.onBackground, t),
          .onButtonBackground = kivLerpColor(a.onButtonBackground, b.onButtonBackground, t)};
}

}  // namespace

// Blends the stored channel values as they are, with no weighting by alpha, so a fully transparent
// end still pulls the hue towards its own red, green and blue. From 0x00000000 to 0xFFFFFFFF the
// midpoint is 0x80808080. Shifts bind tighter than |, so the packing needs no brackets.
KivColor kivLerpColor(KivColor a, KivColor b, double t) {
  return KivColor(channel(a.alpha(), b.alpha(), t) << 24 | channel(a.red(), b.red(), t) << 16 |
                  channel(a.green(), b.green(), t) << 8 | channel(a.blue(), b.blue(), t));
}

// Returns a new theme and leaves both inputs untouched. As with the scheme, a member added to
// KivThemeData needs a line here, or it keeps its default throughout the blend. Contrast is not
// checked here; kivThemeCss does that on whatever theme it is given, blended ones included.
KivThemeData kivLerpTheme(const KivThemeData& a, const KivThemeData& b, double t) {
  auto c = [t](KivColor x, KivColor y) { return kivLerpColor(x, y, t); };
  KivThemeData m;
  m.brightness = pick(a.brightness, b.brightness, t);
  m.colorScheme = lerp(a.colorScheme, b.colorScheme, t);
  m.accent = c(a.accent, b.accent);
  m.primaryColor = c(a.primaryColor, b.primaryColor);
  m.primaryColorDark = c(a.primaryColorDark, b.primaryColorDark);
  m.primaryColorLight = c(a.primaryColorLight, b.primaryColorLight);
  m.highlightColor = c(a.highlightColor, b.highlightColor);
  m.disabledColor = c(a.disabledColor, b.disabledColor);
  m.scaffoldBackground = c(a.scaffoldBackground, b.scaffoldBackground);
  m.canvasColor = c(a.canvasColor, b.canvasColor);
  m.cardColor = c(a.cardColor, b.cardColor);
  m.dividerColor = c(a.dividerColor, b.dividerColor);
  m.drawerBackground = c(a.drawerBackground, b.drawerBackground);
  m.popupMenuBackground = c(a.popupMenuBackground, b.popupMenuBackground);
  m.iconColor = c(a.iconColor, b.iconColor);
  m.textTheme = lerp(a.textTheme, b.textTheme, t);
  m.primaryTextTheme = lerp(a.primaryTextTheme, b.primaryTextTheme, t);
  m.appBar = lerp(a.appBar, b.appBar, t);
  m.dialog = lerp(a.dialog, b.dialog, t);
  m.filledButton = lerp(a.filledButton, b.filledButton, t);
  m.elevatedButton = lerp(a.elevatedButton, b.elevatedButton, t);
  m.textButton = lerp(a.textButton, b.textButton, t);
  m.outlinedButton = lerp(a.outlinedButton, b.outlinedButton, t);
  m.snackBar = lerp(a.snackBar, b.snackBar, t);
  m.tooltip = lerp(a.tooltip, b.tooltip, t);
  m.buttonExtension = lerp(a.buttonExtension, b.buttonExtension, t);
  m.dialogExtension = lerp(a.dialogExtension, b.dialogExtension, t);
  return m;
}
