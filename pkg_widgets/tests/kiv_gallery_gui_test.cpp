/*
 * Draws the widget gallery in its light and dark looks and compares each drawing with a stored
 * PNG. One test runs the whole flow: build light, wait until the tags have faded in, compare,
 * switch the same gallery to dark, wait for the rebuild and the new fade, compare again. The waits
 * matter because a drawing taken during a fade would hold half-transparent tags.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../gallery/kiv_gallery.h"
#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/test_output.h"
#include "pkg_widgets/kiv_simple_tags.h"

namespace fs = std::filesystem;

namespace {

// Pixels whose channels differ by more than `channelTolerance`.
int differingPixels(const Cairo::RefPtr<Cairo::ImageSurface>& a,
                    const Cairo::RefPtr<Cairo::ImageSurface>& b, int channelTolerance) {
  // Both images must have the same size and four bytes per pixel. Each row is found through the
  // image's own stride, which may exceed four times the width.
  int count = 0;
  for (int y = 0; y < a->get_height(); ++y) {
    for (int x = 0; x < a->get_width(); ++x) {
      const unsigned char* p = a->get_data() + y * a->get_stride() + x * 4;
      const unsigned char* q = b->get_data() + y * b->get_stride() + x * 4;
      for (int c = 0; c < 4; ++c) {
        if (std::abs(p[c] - q[c]) > channelTolerance) {
          ++count;
          // One deviating channel is enough, and the pixel counts once.
          break;
        }
      }
    }
  }
  return count;
}

// Compares the gallery as drawn with its reference image; with
// FERROWIN_UPDATE_REFERENCES set, writes the reference instead.
void expectLooksLikeReference(Gtk::Widget& window, const std::string& name) {
  const auto shot = ferrowin_test::snapshot(window);
  const fs::path reference = fs::path(GALLERY_REFERENCE_DIR) / (name + ".png");
  const fs::path actual = ferrowin_test::testOutputFile("gallery-" + name + ".png");
  // Written before the checks, so a failed comparison leaves the drawing to look at.
  shot->write_to_png(actual.string());
  if (std::getenv("FERROWIN_UPDATE_REFERENCES") != nullptr) {
    shot->write_to_png(reference.string());
    return;
  }
  ASSERT_TRUE(fs::exists(reference)) << "no reference image " << reference;
  auto expected = Cairo::ImageSurface::create_from_png(reference.string());
  // The pixel loop reads both images at the same coordinates, so a difference in size has to stop
  // the comparison here.
  ASSERT_EQ(expected->get_width(), shot->get_width()) << "see " << actual;
  ASSERT_EQ(expected->get_height(), shot->get_height()) << "see " << actual;
  const int total = shot->get_width() * shot->get_height();
  const int differing = differingPixels(expected, shot, 24);
  // At most 0.2% may differ: of 800 by 600 pixels, 480000 in all, that is 960.
  EXPECT_LE(differing, total / 500)
      << differing << " of " << total << " pixels differ; see " << actual;
}

// Whether every tag below `widget` has faded in completely.
bool tagsFadedIn(Gtk::Widget& widget) {
  if (auto* tag = dynamic_cast<KivSimpleTagsContainer*>(&widget);
      tag != nullptr && tag->get_opacity() < 0.999) {
    return false;
  }
  bool faded = true;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    // Unlike foreach, forall also visits a container's internal children. A tree without tags
    // counts as faded in.
    container->forall([&faded](Gtk::Widget& child) { faded = faded && tagsFadedIn(child); });
  }
  return faded;
}

TEST(KivGalleryGui, LightAndDarkLooksMatchTheirReferencesAndSwitchLive) {
  ferrowin_test::initGtk();
  KivGallery gallery(KivThemeMode::light);
  ferrowin_test::TestWindow window(gallery);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return tagsFadedIn(gallery); }));
  ferrowin_test::pump();
  const std::string lightCss = gallery.style().loaded();
  ASSERT_FALSE(lightCss.empty());
  EXPECT_EQ(gallery.builds(), 1);
  expectLooksLikeReference(window.window(), "light");

  gallery.toggleDarkMode();
  // Wait for the rebuild first: until it has run, the old, fully opaque tags would satisfy the
  // fade check at once.
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return gallery.builds() == 2; }));
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return tagsFadedIn(gallery); }));
  ferrowin_test::pump();
  EXPECT_NE(gallery.style().loaded(), lightCss) << "the dark style sheet replaces the light one";
  EXPECT_EQ(gallery.builds(), 2);
  expectLooksLikeReference(window.window(), "dark");
}

}  // namespace
