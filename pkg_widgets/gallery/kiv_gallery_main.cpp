// The kit's gallery: every part on one page. "--dark" starts in the dark
// look; the check box in the header switches between the looks.
#include <gtkmm.h>

#include <cstring>

#include "kiv_gallery.h"
#include "pkg_widgets/kiv_buttons.h"

int main(int argc, char** argv) {
  bool dark = argc > 1 && std::strcmp(argv[1], "--dark") == 0;
  auto application = Gtk::Application::create("org.ferrowin.kit-gallery");
  Gtk::Window window;
  window.set_title("Kit gallery");
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  Gtk::Box header(Gtk::ORIENTATION_HORIZONTAL, 8);
  header.set_border_width(8);
  Gtk::Label darkLabel("Dark");
  KivCheckBox* toggle = nullptr;
  toggle = Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{});
  std::function<void(bool)> switchLook = [&](bool value) {
    dark = value;
    KivGallery::setDark(dark);
    toggle->update({.value = dark, .onChanged = switchLook, .accessibleName = "Dark"});
  };
  switchLook(dark);
  header.pack_start(*toggle, false, false);
  header.pack_start(darkLabel, false, false);
  KivGallery gallery;
  page.pack_start(header, false, false);
  page.pack_start(gallery, true, true);
  window.add(page);
  window.show_all();
  return application->run(window);
}
