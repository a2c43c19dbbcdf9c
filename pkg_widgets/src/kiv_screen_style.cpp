#include "pkg_widgets/kiv_screen_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/stylecontext.h>

#include <stdexcept>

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
  const std::string css = themeCss + kKivKitCss;
  auto candidate = Gtk::CssProvider::create();
  try {
    candidate->load_from_data(css);
  } catch (const Glib::Error& error) {
    throw std::runtime_error("The style sheet cannot be read: " + std::string(error.what()));
  }
  provider_->load_from_data(css);
  loaded_ = themeCss;
}
