/*
 * Covers the window shown when an application cannot start, and the detection of a dark desktop.
 * The first test follows a link in the message from its markup through the accessible tree to a
 * real click at the spot where it is drawn. The second changes process-wide GTK settings and the
 * environment step by step, so its order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ferrowin_test/accessible_tree.h"
#include "ferrowin_test/gtk_test.h"
#include "pkg_widgets/kiv_failed_application.h"
#include "pkg_widgets/kiv_screen_style.h"

namespace {

TEST(KivFailedApplicationGui, ShowsTitleAndTheMessageWithItsLinks) {
  ferrowin_test::initGtk();
  const std::string message = "Installeer mutool, zie https://example.org/mutool.";
  KivFailedApplication failed("Pellmoor", message);
  ferrowin_test::TestWindow window(failed, 640, 480);
  EXPECT_EQ(failed.titleLabel().get_text(), "Pellmoor");
  EXPECT_EQ(failed.messageLabel().get_text(), message);
  EXPECT_TRUE(failed.messageLabel().get_selectable());
  EXPECT_EQ(ferrowin_test::accessibleName(failed.messageLabel()), message);
  const auto faults = ferrowin_test::accessibleFaults(GTK_WIDGET(failed.gobj()));
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  // get_label returns the markup, where get_text above gave the plain text without the link tags.
  const std::string markup = failed.messageLabel().get_label();
  EXPECT_NE(markup.find("<a href=\"https://example.org/mutool\">"), std::string::npos) << markup;
  std::string opened;
  // The false connects this ahead of the default handler, and returning true stops the signal
  // there, so the test records the address and no browser opens.
  failed.messageLabel().signal_activate_link().connect(
      [&](const Glib::ustring& uri) {
        opened = uri;
        return true;
      },
      false);
  // Assistive technology finds the link in the text.
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(failed.messageLabel().gobj()));
  ASSERT_TRUE(ATK_IS_HYPERTEXT(accessible));
  ASSERT_EQ(atk_hypertext_get_n_links(ATK_HYPERTEXT(accessible)), 1);
  // The text has the window's first focus; a first click on the link, where
  // it is drawn, opens it.
  Gtk::Label& label = failed.messageLabel();
  ASSERT_TRUE(label.is_focus());
  const Glib::ustring shown = label.get_layout()->get_text();
  // Pango counts text positions in bytes, so the search runs on the raw string and not on
  // characters.
  const auto link = shown.raw().find("https://example.org/mutool");
  ASSERT_NE(link, std::string::npos) << shown;
  const Pango::Rectangle place = label.get_layout()->index_to_pos(static_cast<int>(link));
  int layoutX = 0;
  int layoutY = 0;
  label.get_layout_offsets(layoutX, layoutY);
  const Gtk::Allocation allocation = label.get_allocation();
  // The layout offsets and the allocation share one origin, so their difference is the position
  // within the label. Pango units are converted to pixels: offset 120, allocation 100 and a link
  // at 30 pixels give 120 - 100 + 30, plus 4 to land inside the first letter. Vertically the click
  // aims at half the line's height.
  ferrowin_test::real_input::clickWidget(
      GTK_WIDGET(label.gobj()), layoutX - allocation.get_x() + PANGO_PIXELS(place.get_x()) + 4,
      layoutY - allocation.get_y() + PANGO_PIXELS(place.get_y() + place.get_height() / 2));
  ferrowin_test::pumpUntil([&] { return !opened.empty(); }, std::chrono::milliseconds(500));
  EXPECT_EQ(opened, "https://example.org/mutool");
}

TEST(KivSystemPrefersDark, FollowsTheDesktopsDarkPreferenceOrDarkTheme) {
  ferrowin_test::initGtk();
  ::unsetenv("GTK_THEME");
  GtkSettings* settings = gtk_settings_get_default();
  // Sets a light starting point, so each later step shows the effect of one source: the
  // preference, the theme name, then the environment variable.
  g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name", "Adwaita",
               nullptr);
  EXPECT_FALSE(kivSystemPrefersDark());
  g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
  EXPECT_TRUE(kivSystemPrefersDark());
  g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name",
               "Adwaita-dark", nullptr);
  EXPECT_TRUE(kivSystemPrefersDark());
  g_object_set(settings, "gtk-theme-name", "Adwaita", nullptr);
  ::setenv("GTK_THEME", "Adwaita:dark", 1);
  EXPECT_TRUE(kivSystemPrefersDark()) << "the theme forced for the process";
  ::setenv("GTK_THEME", "Adwaita", 1);
  // A light theme in the variable does not count as dark; only the ":dark" variant above did.
  EXPECT_FALSE(kivSystemPrefersDark());
  ::unsetenv("GTK_THEME");
}

}  // namespace
