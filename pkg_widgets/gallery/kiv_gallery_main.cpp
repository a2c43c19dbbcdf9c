// The kit's gallery: every part on one page. "--dark" starts in the dark
// look; the check box at the top switches between the looks.
#include <gtkmm.h>

#include <cstring>

#include "kiv_gallery.h"

int main(int argc, char** argv) {
  const bool dark = argc > 1 && std::strcmp(argv[1], "--dark") == 0;
  auto application = Gtk::Application::create("org.ferrowin.kit-gallery");
  Gtk::Window window;
  window.set_title("Kit gallery");
  KivGallery gallery(dark ? KivThemeMode::dark : KivThemeMode::light);
  window.add(gallery);
  window.show_all();
  return application->run(window);
}
