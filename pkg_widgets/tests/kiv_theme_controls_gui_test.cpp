#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ferrowin_test/gtk_test.h"
#include "pkg_themes/kiv_theme.h"
#include "pkg_themes/kiv_theme_css.h"

namespace {

// The median brightness (0-255) of the opaque pixels of a widget as drawn.
int medianBrightness(Gtk::Widget& widget) {
  auto image = ferrowin_test::snapshot(widget);
  std::vector<int> levels;
  const unsigned char* data = image->get_data();
  for (int y = 0; y < image->get_height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * image->get_stride());
    for (int x = 0; x < image->get_width(); ++x) {
      const std::uint32_t pixel = row[x];
      if ((pixel >> 24) < 250) continue;
      levels.push_back(
          (299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) /
          1000);
    }
  }
  if (levels.empty()) return -1;
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  return levels[levels.size() / 2];
}

// The first toggle button inside `container`, internal children included
// (the button a combo box draws itself with).
GtkWidget* innerToggleButton(GtkWidget* container) {
  if (GTK_IS_TOGGLE_BUTTON(container)) return container;
  if (!GTK_IS_CONTAINER(container)) return nullptr;
  GtkWidget* found = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(container),
      [](GtkWidget* child, gpointer data) {
        auto** found = static_cast<GtkWidget**>(data);
        if (*found == nullptr) *found = innerToggleButton(child);
      },
      &found);
  return found;
}

// The toolkit's own controls follow the theme: in the dark theme none of them
// stays light, in the light theme none turns dark.
TEST(KivThemeControlsGui, PlainControlsTakeTheThemesLightOrDarkLook) {
  ferrowin_test::initGtk();
  auto provider = Gtk::CssProvider::create();
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  Gtk::ComboBoxText combo;
  combo.append("Nederlands");
  combo.append("English");
  combo.set_active(0);
  Gtk::MenuButton menuButton;
  menuButton.set_label("A5");
  Gtk::Button button("Send");
  Gtk::TextView text;
  text.get_buffer()->set_text("comment");
  text.set_size_request(200, 60);
  column.pack_start(combo, false, false);
  column.pack_start(menuButton, false, false);
  column.pack_start(button, false, false);
  column.pack_start(text, false, false);
  ferrowin_test::TestWindow window(column);

  struct Control {
    std::string name;
    Gtk::Widget* widget;
  };
  const std::vector<Control> controls = {
      {"combo box", Glib::wrap(innerToggleButton(GTK_WIDGET(combo.gobj())))},
      {"menu button", &menuButton},
      {"button", &button},
      {"text view", &text}};
  const KivThemePair& themes = kivThemePair(KivTheme::Vantorel);
  // The toolkit's theme animates colour changes; wait until they are done.
  const auto settled = std::chrono::milliseconds(600);
  provider->load_from_data(kivThemeCss(themes.dark));
  ferrowin_test::pump(settled);
  for (const Control& control : controls) {
    ASSERT_NE(control.widget, nullptr) << control.name;
    EXPECT_LT(medianBrightness(*control.widget), 60) << control.name << " in the dark theme";
  }
  provider->load_from_data(kivThemeCss(themes.light));
  ferrowin_test::pump(settled);
  for (const Control& control : controls) {
    EXPECT_GT(medianBrightness(*control.widget), 190) << control.name << " in the light theme";
  }
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider);
}

}  // namespace
