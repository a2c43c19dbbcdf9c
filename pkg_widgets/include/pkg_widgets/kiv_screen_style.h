#pragma once

#include <gtkmm/cssprovider.h>

#include <string>

// The style sheet of the whole screen: one CSS provider on the default
// screen, whose text is replaced live (a theme or dark-mode switch needs no
// restart). The kit's own rules follow the theme's.
class KivScreenStyle {
 public:
  KivScreenStyle();
  ~KivScreenStyle();
  KivScreenStyle(const KivScreenStyle&) = delete;
  KivScreenStyle& operator=(const KivScreenStyle&) = delete;

  // Replaces the theme's style sheet. Throws std::runtime_error with GTK's
  // message when the text is not valid CSS; the earlier sheet then stays.
  void load(const std::string& themeCss);
  const std::string& loaded() const { return loaded_; }

 private:
  Glib::RefPtr<Gtk::CssProvider> provider_;
  std::string loaded_;
};

// The rules of the kit's own parts that no theme sets.
extern const char* const kKivKitCss;

// Whether the operator's desktop asks for dark windows: GTK's dark-theme
// preference, or a GTK theme (setting or GTK_THEME) of a dark variant.
bool kivSystemPrefersDark();
