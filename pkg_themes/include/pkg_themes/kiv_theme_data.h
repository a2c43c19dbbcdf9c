#pragma once

#include <optional>

#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_color_scheme.h"

// One text style of a theme: size in pixels and weight (400 regular, 500
// medium).
struct KivTextStyle {
  double size = 14;
  int weight = 400;
  bool operator==(const KivTextStyle&) const = default;
};

struct KivTextTheme {
  KivColor color{};
  KivTextStyle bodyLarge{16, 400};
  KivTextStyle bodyMedium{14, 400};
  KivTextStyle bodySmall{12, 400};
  KivTextStyle titleLarge{22, 400};
  KivTextStyle titleMedium{16, 500};
  KivTextStyle titleSmall{14, 500};
  bool operator==(const KivTextTheme&) const = default;
};

// The look of one kind of button. An overlay is laid over the background
// while the pointer is over the button (`hoverAlpha`) or presses it
// (`pressedAlpha`). A radius of none keeps the toolkit's shape.
struct KivButtonStyle {
  KivColor background = kKivTransparent;
  KivColor foreground{};
  std::optional<KivColor> disabledForeground{};
  KivColor icon{};
  std::optional<KivColor> overlay{};
  int hoverAlpha = 15;
  int pressedAlpha = 25;
  std::optional<double> radius{};
  double sideWidth = 0;
  KivColor side = kKivTransparent;
  bool noPadding = false;
  bool handCursor = false;
  bool operator==(const KivButtonStyle&) const = default;
};

struct KivAppBarTheme {
  KivColor background{};
  KivColor foreground{};
  KivColor icon{};
  bool centerTitle = false;
  double toolbarHeight = 56;
  bool operator==(const KivAppBarTheme&) const = default;
};

struct KivDialogTheme {
  KivColor background{};
  double radius = 28;
  bool operator==(const KivDialogTheme&) const = default;
};

struct KivSnackBarTheme {
  KivColor background{};
  KivColor text{};
  double fontSize = 14;
  bool operator==(const KivSnackBarTheme&) const = default;
};

struct KivTooltipTheme {
  KivColor background{};
  std::optional<KivColor> border{};
  double borderWidth = 0;
  double radius = 4;
  KivColor text{};
  double fontSize = 12;
  bool operator==(const KivTooltipTheme&) const = default;
};

// Sizes of the kit's buttons that a theme carries; the flags say whether
// filled buttons and icon buttons show their icon (none means yes).
struct KivButtonThemeExtension {
  double minWidth = 50;
  double minHeight = 50;
  double size = 10;
  double innerPadding = 5;
  std::optional<bool> dense{};
  std::optional<bool> filledButtonShowsIcon{};
  std::optional<bool> iconButtonShowsIcon{};
  bool operator==(const KivButtonThemeExtension&) const = default;
};

// Colours of the kit's dialogs: title background, body background, button
// background, and the text colour on each of them.
struct KivDialogThemeExtension {
  KivColor titleBackground{};
  KivColor background{};
  KivColor buttonBackground{};
  KivColor onTitleBackground{};
  KivColor onBackground{};
  KivColor onButtonBackground{};
  bool operator==(const KivDialogThemeExtension&) const = default;
};

// Everything a screen draws with.
struct KivThemeData {
  KivBrightness brightness = KivBrightness::light;
  KivColorScheme colorScheme{};
  KivColor accent{};
  KivColor primaryColor{};
  KivColor primaryColorDark{};
  KivColor primaryColorLight{};
  KivColor highlightColor{};
  KivColor disabledColor{};
  KivColor scaffoldBackground{};
  KivColor canvasColor{};
  KivColor cardColor{};
  KivColor dividerColor{};
  KivColor drawerBackground{};
  KivColor popupMenuBackground{};
  KivColor iconColor{};
  KivTextTheme textTheme{};
  KivTextTheme primaryTextTheme{};
  KivAppBarTheme appBar{};
  KivDialogTheme dialog{};
  KivButtonStyle filledButton{};
  KivButtonStyle elevatedButton{};
  KivButtonStyle textButton{};
  KivButtonStyle outlinedButton{};
  KivSnackBarTheme snackBar{};
  KivTooltipTheme tooltip{};
  KivButtonThemeExtension buttonExtension{};
  KivDialogThemeExtension dialogExtension{};

  // Whether the colour scheme is a light one.
  bool isLight() const { return colorScheme.brightness == KivBrightness::light; }
  bool operator==(const KivThemeData&) const = default;

  // The toolkit's standard theme of the given brightness, with a colour
  // scheme seeded from `seed` for `schemeBrightness`.
  static KivThemeData standard(KivBrightness brightness, std::uint32_t seed,
                               KivBrightness schemeBrightness);
  static KivThemeData standard(KivBrightness brightness) {
    return standard(brightness, kKivBaselineSeed, brightness);
  }
};
