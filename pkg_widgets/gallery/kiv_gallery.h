#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_screen_style.h"

// Every part of the kit on one page, in the window's theme: the gallery
// program shows it, and the screenshot test compares it with its reference
// images. A check box at the top switches between the light and the dark
// look, live: the screen's style sheet is swapped and the page rebuilt.
class KivGallery : public Gtk::Box {
 public:
  explicit KivGallery(KivThemeMode mode = KivThemeMode::light);
  ~KivGallery() override;

  void toggleDarkMode() { darkMode_.toggleMode(); }
  KivThemeMode mode() const { return darkMode_.mode(); }
  const KivScreenStyle& style() const { return style_; }
  // How often the page has been built.
  int builds() const { return builds_; }

 private:
  struct Fakes;
  std::unique_ptr<Fakes> fakes_;
  KivThemeModel themes_;
  KivDarkModeModel darkMode_;
  KivScreenStyle style_;
  KivThemeStyleSheet sheet_;
  KivWidgetSlot slot_;
  KivScreenHost host_;
  int builds_ = 0;
};
