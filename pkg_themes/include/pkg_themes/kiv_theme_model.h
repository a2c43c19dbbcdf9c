#pragma once

#include <map>

#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_themes/kiv_theme.h"

// The themes of every brand and the pair the window uses, which is always
// the maker's own (Vantorel). Nothing changes it, so it never notifies.
class KivThemeModel : public KivChangeNotifier {
 public:
  KivThemeModel();

  const std::map<KivTheme, const KivThemePair*>& themes() const { return themes_; }
  KivTheme current() const { return KivTheme::Vantorel; }
  const KivThemeData& light() const { return themes_.at(current())->light; }
  const KivThemeData& dark() const { return themes_.at(current())->dark; }

 private:
  std::map<KivTheme, const KivThemePair*> themes_;
};
