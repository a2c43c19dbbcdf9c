/*
 * Checks that controls take the colours of the light and dark theme, by reading drawn pixels and
 * the colours that the widgets report. Two tests load theme CSS into a provider registered for the
 * whole screen, and remove it at the end because it would otherwise style later tests in the same
 * process. They pump the main loop before reading pixels, since colour changes are animated. The
 * third test provides a style sheet object at the root of a screen host and switches the mode,
 * expecting the widgets below to follow without being built again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ferrowin_test/gtk_test.h"
#include "pkg_themes/kiv_theme.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_border_container.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_screen_style.h"

namespace {

// The median brightness (0-255) of the opaque pixels of a widget as drawn.
int medianBrightness(Gtk::Widget& widget) {
  auto image = ferrowin_test::snapshot(widget);
  std::vector<int> levels;
  const unsigned char* data = image->get_data();
  for (int y = 0; y < image->get_height(); ++y) {
    // The stride counts bytes and can be larger than four times the width, so it is added to the
    // byte pointer before the cast. Each pixel is one 32-bit value with alpha in the top byte.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * image->get_stride());
    for (int x = 0; x < image->get_width(); ++x) {
      const std::uint32_t pixel = row[x];
      // Leaves out rounded corners and soft edges, which let the background through. What remains
      // is almost opaque, so its premultiplied channels can be used as they are.
      if ((pixel >> 24) < 250) continue;
      // The weights add up to 1000, so white gives 255 and pure red gives 299 * 255 / 1000 = 76.
      levels.push_back(
          (299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) /
          1000);
    }
  }
  // With no opaque pixel there is no middle element to read; -1 lies outside the range of real
  // levels.
  if (levels.empty()) return -1;
  // Text and icons cover the smaller part of a control, so the median gives its background where
  // an average would be shifted by them. Only the middle element needs its sorted place: index 2
  // for four or five levels.
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  return levels[levels.size() / 2];
}

// The first toggle button inside `container`, internal children included
// (the button a combo box draws itself with).
GtkWidget* innerToggleButton(GtkWidget* container) {
  if (GTK_IS_TOGGLE_BUTTON(container)) return container;
  if (!GTK_IS_CONTAINER(container)) return nullptr;
  GtkWidget* found = nullptr;
  // gtk_container_forall also visits internal children, which gtk_container_foreach skips. It
  // cannot be stopped early, so the callback ignores the remaining children once a button is
  // found. The callback is a plain C function pointer and cannot capture, which is why the result
  // travels through the data pointer.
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
  // Application priority ranks above the toolkit's theme, so these rules win over the theme's own.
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
    // The two limits lie far apart: a control that kept one look, say at level 128, would fail
    // both loops.
    EXPECT_LT(medianBrightness(*control.widget), 60) << control.name << " in the dark theme";
  }
  // Loading replaces what the provider held before, so no dark rules remain underneath.
  provider->load_from_data(kivThemeCss(themes.light));
  ferrowin_test::pump(settled);
  for (const Control& control : controls) {
    EXPECT_GT(medianBrightness(*control.widget), 190) << control.name << " in the light theme";
  }
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider);
}

// The pixel at (x, y) of a widget as drawn, unpremultiplied.
KivColor pixelAt(Gtk::Widget& widget, int x, int y) {
  auto image = ferrowin_test::snapshot(widget);
  const auto* row =
      reinterpret_cast<const std::uint32_t*>(image->get_data() + y * image->get_stride());
  const std::uint32_t pixel = row[x];
  const int alpha = static_cast<int>(pixel >> 24);
  auto channel = [&](int shift) {
    const int value = static_cast<int>((pixel >> shift) & 0xFF);
    // Cairo stores channels multiplied by alpha, so this divides again, rounding to nearest. With
    // alpha 20 a stored 18 becomes (4590 + 10) / 20 = 230. Alpha 0 holds no colour and would
    // divide by zero.
    return alpha == 0 ? 0 : std::min(255, (value * 255 + alpha / 2) / alpha);
  };
  return KivColor((std::uint32_t(alpha) << 24) | (std::uint32_t(channel(16)) << 16) |
                  (std::uint32_t(channel(8)) << 8) | std::uint32_t(channel(0)));
}

// Hovered, an icon button is tinted with its colour (else the theme's icon
// colour) at 8 %; it is round without a caption and square-cornered with one.
TEST(KivThemeControlsGui, IconButtonsAreTintedWhenHoveredAndRoundWithoutCaption) {
  ferrowin_test::initGtk();
  auto provider = Gtk::CssProvider::create();
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  const KivThemeData& theme = kivThemePair(KivTheme::Vantorel).light;
  provider->load_from_data(kivThemeCss(theme));
  const KivColor red(0xFFE53935);
  KivIconButton plain({.icon = KivIcons::bugReport});
  KivIconButton captioned(
      {.icon = KivIcons::add, .label = [] { return std::string("Toevoegen"); }, .color = red});
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 8);
  row.pack_start(plain, false, false);
  row.pack_start(captioned, false, false);
  ferrowin_test::TestWindow window(row);

  struct Case {
    std::string name;
    KivIconButton* button;
    KivColor tint;
    bool round;
  };
  // Without a colour of its own the first button is expected in the theme's icon colour; the
  // second must keep its red.
  const std::vector<Case> cases = {{"without caption", &plain, theme.iconColor, true},
                                   {"with caption and colour", &captioned, red, false}};
  for (const Case& c : cases) {
    Gtk::Button& button = c.button->button();
    // The middle of the top edge lies inside both shapes and above the icon, so only the tint is
    // read there.
    const int top = 2;
    const int middle = button.get_allocated_width() / 2;
    EXPECT_EQ(pixelAt(button, middle, top).alpha(), 0) << c.name << " at rest";
    // Sets the hover state by hand, so the test does not depend on where the pointer is.
    button.set_state_flags(Gtk::STATE_FLAG_PRELIGHT);
    ferrowin_test::pump(std::chrono::milliseconds(600));
    const KivColor hovered = pixelAt(button, middle, top);
    EXPECT_NEAR(hovered.alpha(), kKivHoverTintAlpha, 3) << c.name;
    // At about 8 % alpha a stored channel has only some 20 steps, so one step is worth about 13
    // after the division. The tolerance of 16 allows for that rounding.
    EXPECT_NEAR(hovered.red(), c.tint.red(), 16) << c.name;
    EXPECT_NEAR(hovered.green(), c.tint.green(), 16) << c.name;
    EXPECT_NEAR(hovered.blue(), c.tint.blue(), 16) << c.name;
    // Just inside the corner: outside a round button, inside a square one.
    EXPECT_EQ(pixelAt(button, 3, 3).alpha() == 0, c.round) << c.name;
    button.unset_state_flags(Gtk::STATE_FLAG_PRELIGHT);
  }
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider);
}

// Parts below a provided style sheet draw in its theme, and in the new one
// after a switch of mode, without being rebuilt by their owner.
TEST(KivThemeControlsGui, KitPartsTakeTheProvidedThemeAndFollowASwitch) {
  ferrowin_test::initGtk();
  KivThemeModel themes;
  KivDarkModeModel mode;
  KivScreenStyle style;
  KivThemeStyleSheet sheet(
      themes, mode, [] { return false; }, [&](const std::string& css) { style.load(css); });
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  KivScreenHost host(column);
  // The sheet is a local of this test, so it is lent: the provider must not dispose of it. It is
  // declared before the host and therefore outlives it.
  KivBuildContext& provided = KivProvider<KivThemeStyleSheet>::place(
      host.root(),
      {.create = [&sheet](KivBuildContext&) { return kivBorrowed(sheet); }, .dispose = false});
  // The column is attached to the context that carries the sheet, so that parts placed in it can
  // find the theme.
  KivScreenHost::attach(column, provided);
  KivBorderContainer frame;
  frame.setTitle("Project root");
  KivFilledButton button({.label = [] { return std::string("Map"); }});
  column.pack_start(frame, false, false);
  column.pack_start(button, false, false);
  ferrowin_test::TestWindow window(column);

  // The last round proves that the way back works too. Toggling only when the mode differs makes
  // the loop independent of the mode it starts in.
  for (KivThemeMode wanted : {KivThemeMode::light, KivThemeMode::dark, KivThemeMode::light}) {
    if (mode.mode() != wanted) mode.toggleMode();
    const KivThemeData* theme = wanted == KivThemeMode::dark ? &themes.dark() : &themes.light();
    const KivColor primary = theme->colorScheme.primary;
    // The new colours may arrive through the main loop, so this waits for them before the frame
    // and the caption colour are compared.
    ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return button.fillColor() == primary; }))
        << std::hex << button.fillColor().argb << " instead of " << primary.argb;
    EXPECT_EQ(frame.colors(), kivBorderContainerColors(theme));
    EXPECT_EQ(button.contentColor(), ColorExtension::mostContrastingBlackOrWhite(primary));
  }
  // The loop compares widgets with whatever the theme holds; this fixed value also pins the theme
  // itself.
  EXPECT_EQ(themes.light().colorScheme.primary, 0xFF005CB2u) << "the brand's blue";
}

}  // namespace
