/*
 * Checks on real GTK widgets that an icon takes its size and colour from the first source that has
 * one: its own arguments, then the theme attached to the box around it, then a fallback. The tests
 * pack icons into a box, put the box in a test window, and read the allocated size or search a
 * snapshot's pixels.
 */
#include <gtest/gtest.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_icons/kiv_icon.h"

namespace {

using ferrowin_test::TestWindow;

class KivIconGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
};

// Whether the widget's drawing holds a pixel of about this colour.
bool drawsInColour(Gtk::Widget& widget, const Gdk::RGBA& colour) {
  auto image = ferrowin_test::snapshot(widget);
  const unsigned char* data = image->get_data();
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const auto* pixel = data + y * image->get_stride() + x * 4;
      const int alpha = pixel[3];
      // Dividing by alpha magnifies rounding: at alpha 160 one premultiplied step is already about
      // 1.6 channel levels, so fainter edge pixels are left out.
      if (alpha < 160) continue;
      auto near = [alpha](int premultiplied, int channel) {
        return std::abs(premultiplied * 255 / alpha - channel) < 12;
      };
      // GTK's channels run to 65535, so dividing by 257 brings them to 0..255; the pixel bytes lie
      // blue, green, red, alpha on a little-endian machine.
      if (near(pixel[2], colour.get_red_u() / 257) && near(pixel[1], colour.get_green_u() / 257) &&
          near(pixel[0], colour.get_blue_u() / 257))
        return true;
    }
  }
  return false;
}

TEST_F(KivIconGui, SizeIsTheGivenOneElseTheAmbientOneElse24) {
  struct Case {
    std::optional<int> given;
    std::optional<int> ambient;
    int expected;
  } cases[] = {{std::nullopt, std::nullopt, 24},
               {std::nullopt, 30, 30},
               {18, 30, 18},
               {40, std::nullopt, 40}};
  for (const auto& c : cases) {
    Gtk::Box box;
    KivIcon icon(KivIcons::folder, std::nullopt, c.given);
    box.pack_start(icon, false, false);
    // Without an ambient size nothing is attached, so the first case reaches the built-in 24.
    if (c.ambient) KivIconTheme::attach(box, {c.ambient, std::nullopt});
    TestWindow window(box);
    EXPECT_EQ(icon.get_allocated_width(), c.expected);
    EXPECT_EQ(icon.get_allocated_height(), c.expected);
  }
}

TEST_F(KivIconGui, ColourIsTheGivenOneElseTheAmbientOneAndFollowsItsChanges) {
  const Gdk::RGBA red("#DC3545");
  const Gdk::RGBA blue("#0000FF");
  Gtk::Box box;
  KivIcon ambientColoured(KivIcons::gear);
  KivIcon givenColoured(KivIcons::error, red, 18);
  box.pack_start(ambientColoured, false, false);
  box.pack_start(givenColoured, false, false);
  KivIconTheme::attach(box, {std::nullopt, blue});
  TestWindow window(box);
  EXPECT_TRUE(drawsInColour(ambientColoured, blue));
  EXPECT_TRUE(drawsInColour(givenColoured, red));
  EXPECT_FALSE(drawsInColour(givenColoured, blue));

  // Attaching again to a box already in the window must reach icons made earlier: the gear, with
  // no size of its own, turns from blue to red and grows to 36.
  KivIconTheme::attach(box, {36, red});
  ferrowin_test::pump();
  EXPECT_TRUE(drawsInColour(ambientColoured, red));
  EXPECT_EQ(ambientColoured.get_allocated_width(), 36);
}

TEST_F(KivIconGui, WithoutAnyColourTheIconTakesTheThemeForeground) {
  Gtk::Box box;
  KivIcon icon(KivIcons::clear);
  box.pack_start(icon, false, false);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(".kiv-icon { color: #00FF00; }");
  // A provider added to one style context styles that widget alone, so the rule works only if the
  // icon itself has the class kiv-icon.
  icon.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  TestWindow window(box);
  EXPECT_TRUE(drawsInColour(icon, Gdk::RGBA("#00FF00")));
}

TEST_F(KivIconGui, SvgIconDrawsTheGivenDrawing) {
  const KivLucideIconsSvg& folder = *kivIconSvg(KivIcons::folder);
  KivSvgIcon drawing(folder, Gdk::RGBA("#0000FF"), 32);
  KivIcon icon(KivIcons::folder, Gdk::RGBA("#0000FF"), 32);
  Gtk::Box box;
  box.pack_start(drawing, false, false);
  box.pack_start(icon, false, false);
  TestWindow window(box);
  auto a = ferrowin_test::snapshot(drawing);
  auto b = ferrowin_test::snapshot(icon);
  // Unequal heights stop the test before the byte-for-byte comparison.
  ASSERT_EQ(a->get_height(), b->get_height());
  EXPECT_EQ(
      std::vector<unsigned char>(a->get_data(), a->get_data() + a->get_stride() * a->get_height()),
      std::vector<unsigned char>(b->get_data(), b->get_data() + b->get_stride() * b->get_height()));
}

}  // namespace
