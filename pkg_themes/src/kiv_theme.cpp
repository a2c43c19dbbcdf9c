/*
 * Builds the light and dark themes of each brand and keeps them for reuse. kivThemePair asks
 * kivBaseTheme for the brand's colours, and BaseTheme::from lays them over a standard theme of the
 * wanted brightness, finishing with the brand's own restyle function if it has one. The default
 * theme has no brand colours and is seeded from a single blue instead.
 */
#include "pkg_themes/kiv_theme.h"

#include <map>
#include <stdexcept>

namespace {

using ColorExtension::darken;
using ColorExtension::lighten;
using ColorExtension::monochrome;

// Gives the text or icon colour for a ground of this colour.
KivColor contrast(KivColor color) {
  return ColorExtension::mostContrastingBlackOrWhite(color);
}

constexpr KivColor kDisabled{0xFFDCDCDC};
constexpr KivColor kTertiaryContainer{0xFFCFCFCF};
constexpr KivColor kTooltipTeal{0xFF009688};
constexpr KivColor kTooltipBorder{0xFFCFD8DC};
constexpr int kPressedOverlay = 25;
constexpr int kHoverOverlay = 15;
constexpr double kButtonRadius = 5;

// The app bar of a brand that keeps to white: the scheme's primary on white
// in the light theme, black on a darkened white in the dark one.
void whiteAppBar(KivThemeData& theme, bool dark) {
  // Replaces the whole app bar theme, so fields not named here, such as the toolbar height set in
  // BaseTheme::from, return to their defaults. bramwickLook assigns single fields and keeps the
  // rest. The primary is read from the scheme, which must be filled in by then.
  theme.appBar = dark ? KivAppBarTheme{.background = darken(kKivWhite, 100),
                                       .foreground = contrast(kKivWhite),
                                       .icon = contrast(kKivWhite)}
                      : KivAppBarTheme{.background = kKivWhite,
                                       .foreground = theme.colorScheme.primary,
                                       .icon = theme.colorScheme.primary};
}

void bramwickLook(KivThemeData& theme, bool dark) {
  theme.iconColor = dark ? KivColor(0xFFC0C0C0) : kKivBlack;
  if (dark) {
    theme.appBar.background = darken(kKivWhite, 100);
    theme.appBar.foreground = kKivBlack;
    theme.appBar.icon = kKivBlack;
  } else {
    theme.appBar.background = 0xFFF7F7F7;
  }
}

}  // namespace

// A value that is none of the enumerators passes the switch and throws.
std::string_view kivThemeName(KivTheme theme) {
  switch (theme) {
    case KivTheme::Default:
      return "Default";
    case KivTheme::Fennick:
      return "Fennick";
    case KivTheme::Tovik:
      return "Tovik";
    case KivTheme::Gralling:
      return "Gralling";
    case KivTheme::Vantorel:
      return "Vantorel";
    case KivTheme::Brellmark:
      return "Brellmark";
    case KivTheme::Bramwick:
      return "Bramwick";
    case KivTheme::Parvo:
      return "Parvo";
  }
  throw std::invalid_argument("Unknown theme");
}

// An empty result means that the theme has no brand, and kivThemePair then seeds a scheme. The
// entries are positional and must follow the field order of BaseTheme. Empty braces leave an app
// bar colour unset, so that it derives from the primary, or mean that there is no restyle
// function.
std::optional<BaseTheme> kivBaseTheme(KivTheme theme) {
  switch (theme) {
    case KivTheme::Default:
      return std::nullopt;
    case KivTheme::Fennick:
      return BaseTheme{0xFFED2E1C, 0xFF1E358C, 0xFF001489, 0xFFBEDCF9, {}, {}, false, whiteAppBar};
    case KivTheme::Tovik:
      return BaseTheme{0xFFED2E1C, 0xFFE4007A, 0xFFF7F7F7, 0xFFFADCEC,
                       kKivWhite,  0xFFE4007A, true,       {}};
    case KivTheme::Gralling:
      return BaseTheme{0xFFB01842, 0xFFB01842, 0xFF00ADF0, 0xFFBEDCF9, {}, {}, false, {}};
    case KivTheme::Vantorel:
      return BaseTheme{0xFFED2E1C, 0xFF005CB2, 0xFF00ADF0, 0xFFCCF1FF, {}, {}, false, {}};
    case KivTheme::Brellmark:
      return BaseTheme{0xFFED2E1C, 0xFF005CB2, 0xFF00ADF0, 0xFFCCF1FF,
                       0xFF005CB2, kKivWhite,  true,       {}};
    case KivTheme::Bramwick:
      return BaseTheme{0xFFD82331, 0xFF1A255E, 0xFFE9E9ED, 0xFF7171B4,
                       kKivWhite,  0xFF1A255E, true,       bramwickLook};
    case KivTheme::Parvo:
      return BaseTheme{0xFFED2E1C, 0xFF3949AB, 0xFF00ADF0, 0xFFBEDCF9, {}, {}, false, {}};
  }
  throw std::invalid_argument("Unknown theme");
}

// The brightness of the base decides everything: for a dark one the brand colours are reduced to
// monochrome and the page colour b turns from white to its contrast. The base itself stays
// unchanged and is still read further down for values the theme has already overwritten.
KivThemeData BaseTheme::from(const KivThemeData& base) const {
  const bool dark = base.brightness == KivBrightness::dark;
  auto brand = [dark](KivColor color) { return dark ? monochrome(color) : color; };
  const KivColor a = brand(accent);
  const KivColor p = brand(primary);
  const KivColor s = brand(secondary);
  const KivColor t = brand(tertiary);
  const KivColor h = brand(kHighlightGrey);
  const KivColor b = dark ? contrast(kKivWhite) : kKivWhite;

  // Starting from a copy keeps the base's value for whatever is not set below, such as the
  // scheme's error and outline roles.
  KivThemeData theme = base;
  theme.accent = a;
  theme.buttonExtension = KivButtonThemeExtension{};
  // An amount of 200 is 78 percent in ColorExtension::darken.
  const KivColor dialogGrey = dark ? darken(kTertiaryContainer, 200) : kTertiaryContainer;
  const KivColor dialogFirst = dark ? monochrome(p) : s;
  theme.dialogExtension = {dialogFirst,           b,           dialogGrey,
                           contrast(dialogFirst), contrast(b), contrast(kTertiaryContainer)};

  theme.primaryColor = p;
  theme.primaryColorDark = darken(p, 75);
  theme.primaryColorLight = lighten(p);
  theme.highlightColor = h;
  theme.disabledColor = kDisabled;
  theme.scaffoldBackground = theme.canvasColor = theme.cardColor = b;

  // A reference, so the assignments land in the theme itself. Each role is set along with the
  // black or white that contrasts with it.
  KivColorScheme& scheme = theme.colorScheme;
  scheme.primary = p.argb;
  scheme.onPrimary = contrast(p).argb;
  scheme.primaryContainer = b.argb;
  scheme.onPrimaryContainer = contrast(b).argb;
  scheme.inversePrimary = s.argb;
  scheme.secondary = s.argb;
  scheme.onSecondary = contrast(s).argb;
  scheme.secondaryContainer = b.argb;
  scheme.onSecondaryContainer = contrast(b).argb;
  scheme.tertiary = t.argb;
  scheme.onTertiary = contrast(t).argb;
  scheme.tertiaryContainer = kTertiaryContainer.argb;
  scheme.onTertiaryContainer = contrast(kTertiaryContainer).argb;
  scheme.surface = scheme.surfaceTint = scheme.surfaceContainer = b.argb;

  // The titles all take the large title's style, in their own sizes.
  for (KivTextTheme* text : {&theme.textTheme, &theme.primaryTextTheme}) {
    text->bodyLarge.size = 16;
    text->bodyMedium.size = 14;
    text->bodySmall.size = 12;
    text->titleLarge = {18, 500};
    text->titleMedium = {14, 500};
    text->titleSmall = {12, 500};
  }

  KivColor appBarForeground = contrast(p);
  // A brand's own foreground is used as it is in the light theme; in the dark one it yields the
  // contrast of its monochrome version. A brand's own bar background, by contrast, is the same in
  // both.
  if (onAppBar) appBarForeground = dark ? contrast(monochrome(*onAppBar)) : *onAppBar;
  theme.appBar = {.background = appBar.value_or(p),
                  .foreground = appBarForeground,
                  .icon = appBarForeground,
                  .centerTitle = false,
                  .toolbarHeight = 56};
  theme.drawerBackground = b;
  theme.dividerColor = darken(b, 200);
  theme.dialog = {.background = dark ? p : b, .radius = 10};

  // Empty when the brand keeps the toolkit's shapes; each kind of button then takes the radius of
  // its counterpart in the base.
  const std::optional<double> shape =
      withDefaultButtonShapes ? std::nullopt : std::optional<double>(kButtonRadius);
  KivButtonStyle filled{.background = p,
                        .foreground = contrast(p),
                        .icon = contrast(p),
                        .overlay = b,
                        .hoverAlpha = kHoverOverlay,
                        .pressedAlpha = kPressedOverlay,
                        .radius = withDefaultButtonShapes ? base.filledButton.radius : shape,
                        .sideWidth = 2,
                        .side = kKivTransparent,
                        .noPadding = true,
                        .handCursor = true};
  theme.filledButton = filled;
  // The elevated button shares the filled one's style except for the radius, so this must follow
  // the copy into filledButton.
  filled.radius = withDefaultButtonShapes ? base.elevatedButton.radius : shape;
  theme.elevatedButton = filled;
  // Takes its colours from the base, since the theme's own surface has been replaced by b above.
  theme.textButton = {.background = base.colorScheme.surface,
                      .foreground = base.colorScheme.onSurface,
                      .disabledForeground = kDisabled,
                      .icon = base.colorScheme.onSurface,
                      .overlay = b,
                      .hoverAlpha = kHoverOverlay,
                      .pressedAlpha = kPressedOverlay,
                      .radius = base.textButton.radius};
  // The primary serves as text, border and overlay, as the button has no fill of its own.
  theme.outlinedButton = {.background = kKivTransparent,
                          .foreground = p,
                          .icon = p,
                          .overlay = p,
                          .hoverAlpha = kHoverOverlay,
                          .pressedAlpha = kPressedOverlay,
                          .radius = withDefaultButtonShapes ? base.outlinedButton.radius : shape,
                          .sideWidth = 2,
                          .side = p,
                          .noPadding = true,
                          .handCursor = true};
  theme.iconColor = p;
  theme.snackBar = {.background = p, .text = contrast(p), .fontSize = 12};
  theme.tooltip = {.background = kTooltipTeal,
                   .border = kTooltipBorder,
                   .borderWidth = 1,
                   .radius = 0,
                   .text = contrast(kTooltipTeal),
                   .fontSize = 12};
  theme.popupMenuBackground = b;

  // Runs last, because the restyle functions read the finished scheme and override the app bar and
  // icon colours set above.
  if (restyle) restyle(theme, dark);
  return theme;
}

// Both themes come from the same colours; only the standard base differs.
KivThemePair BaseTheme::themes() const {
  return {from(KivThemeData::standard(KivBrightness::light)),
          from(KivThemeData::standard(KivBrightness::dark))};
}

const KivThemePair& kivThemePair(KivTheme theme) {
  // Each thread builds its own pairs, so no lock is needed, but a returned reference lasts only as
  // long as the thread that asked for it. Map entries do not move when others are added, so
  // earlier references stay valid.
  thread_local std::map<KivTheme, KivThemePair> built;
  auto found = built.find(theme);
  if (found != built.end()) return found->second;
  KivThemePair pair;
  // An unknown theme throws here, before anything is stored.
  if (std::optional<BaseTheme> brand = kivBaseTheme(theme)) {
    pair = brand->themes();
  } else {
    // The toolkit's themes with a scheme seeded from its blue; the dark one
    // keeps the light scheme.
    constexpr std::uint32_t kBlue = 0xFF2196F3;
    pair = {KivThemeData::standard(KivBrightness::light, kBlue, KivBrightness::light),
            KivThemeData::standard(KivBrightness::dark, kBlue, KivBrightness::light)};
  }
  return built.emplace(theme, std::move(pair)).first->second;
}
