/*
 * Installs one CSS provider for the whole screen during the object's lifetime and refills it when
 * a theme is loaded. The provider stays registered, so a new theme needs no new registration. A
 * separate function judges whether the desktop prefers dark colours.
 */
#include "pkg_widgets/kiv_screen_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/stylecontext.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

const char* const kKivKitCss = R"css(
.kiv-placeholder { color: #DCDCDC; }
.kiv-monospace { font-family: "Liberation Mono", monospace; }
treeview.kiv-monospace { background-color: transparent; color: inherit; }
)css";

KivScreenStyle::KivScreenStyle() : provider_(Gtk::CssProvider::create()) {
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider_,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

KivScreenStyle::~KivScreenStyle() {
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider_);
}

void KivScreenStyle::load(const std::string& themeCss) {
  // The kit's rules come last, so they win over theme rules of equal specificity.
  const std::string css = themeCss + kKivKitCss;
  // A trial provider parses the text first. If that throws, the live provider and loaded_ still
  // hold the previous theme.
  auto candidate = Gtk::CssProvider::create();
  try {
    candidate->load_from_data(css);
  } catch (const Glib::Error& error) {
    throw std::runtime_error("The style sheet cannot be read: " + std::string(error.what()));
  }
  provider_->load_from_data(css);
  loaded_ = themeCss;
}

bool kivSystemPrefersDark() {
  auto darkName = [](std::string name) {
    // tolower is undefined for negative values, hence the unsigned cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("dark") != std::string::npos;
  };
  // A non-empty GTK_THEME decides alone: "Adwaita:dark" gives true, "Adwaita" gives false whatever
  // the settings say.
  if (const char* forced = std::getenv("GTK_THEME"); forced != nullptr && *forced != 0) {
    return darkName(forced);
  }
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gboolean prefersDark = FALSE;
  gchar* themeName = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefersDark, "gtk-theme-name",
               &themeName, nullptr);
  const bool dark = prefersDark || (themeName != nullptr && darkName(themeName));
  // g_object_get returned a copy of the name; g_free accepts null.
  g_free(themeName);
  return dark;
}
