#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <memory>

#include "pkg_dark_mode/kiv_theme_style_sheet.h"

// Keeps a part that draws with the theme's colours in step with the theme
// provided above it: whenever the part moves in the widget tree it looks the
// provided style sheet up again (calling `restyle` when it finds one), and
// whenever that sheet switches themes it calls `restyle`. Parts outside a screen tree with a sheet
// are left alone.
class KivThemeFollower {
 public:
  KivThemeFollower(Gtk::Widget& widget, std::function<void()> restyle);
  ~KivThemeFollower();
  KivThemeFollower(const KivThemeFollower&) = delete;
  KivThemeFollower& operator=(const KivThemeFollower&) = delete;

 private:
  void follow();
  void leave();

  Gtk::Widget& widget_;
  std::function<void()> restyle_;
  KivThemeStyleSheet* sheet_ = nullptr;
  std::weak_ptr<bool> sheetAlive_;
  KivChangeNotifier::ListenerId listener_ = 0;
  sigc::connection moved_;
};
