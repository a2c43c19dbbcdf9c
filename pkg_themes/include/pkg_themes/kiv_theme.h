#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "pkg_themes/kiv_theme_data.h"

// The brand themes, in this order.
enum class KivTheme { Default, Fennick, Tovik, Gralling, Vantorel, Brellmark, Bramwick, Parvo };

inline constexpr std::array<KivTheme, 8> kKivThemes = {
    KivTheme::Default,  KivTheme::Fennick,   KivTheme::Tovik,    KivTheme::Gralling,
    KivTheme::Vantorel, KivTheme::Brellmark, KivTheme::Bramwick, KivTheme::Parvo};

std::string_view kivThemeName(KivTheme theme);

// The light and the dark theme of one brand.
struct KivThemePair {
  KivThemeData light;
  KivThemeData dark;
};

// A brand's colours and choices, from which its light and dark themes are
// derived (`from`). In the dark theme every brand colour is replaced by its
// grey.
struct BaseTheme {
  KivColor accent{};
  KivColor primary{};
  KivColor secondary{};
  KivColor tertiary{};
  std::optional<KivColor> appBar{};
  std::optional<KivColor> onAppBar{};
  bool withDefaultButtonShapes = false;
  // A brand's own finishing touches on the derived theme.
  std::function<void(KivThemeData& theme, bool dark)> restyle;

  static constexpr KivColor kHighlightGrey{0xFFCFD8DC};

  // The brand's theme on top of the toolkit's standard light or dark theme.
  KivThemeData from(const KivThemeData& base) const;
  KivThemePair themes() const;
};

// The brand's colours; none for KivTheme::Default, which is no BaseTheme.
std::optional<BaseTheme> kivBaseTheme(KivTheme theme);

// The two themes of a brand, built once per process on first use.
const KivThemePair& kivThemePair(KivTheme theme);
