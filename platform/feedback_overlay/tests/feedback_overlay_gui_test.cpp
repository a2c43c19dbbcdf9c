#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "feedback_overlay/feedback_overlay.h"
#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/test_output.h"
#include "png_pixels.h"

namespace feedback_overlay {
namespace {

using ferrowin_test::pumpUntil;

constexpr uint32_t kBackdrop = 0xFF2060A0;

// A window filled with one colour, with a black line a third of a logical
// pixel wide at x = 10: at three device pixels per logical pixel it is one
// sharp column of pixels, where a scaled-up plain screenshot would smear it.
struct Backdrop {
  Backdrop(int width, int height) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* area = gtk_drawing_area_new();
    g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cairo, gpointer) {
                       cairo_set_source_rgb(cairo, 0x20 / 255.0, 0x60 / 255.0, 0xA0 / 255.0);
                       cairo_paint(cairo);
                       cairo_set_source_rgb(cairo, 0, 0, 0);
                       cairo_rectangle(cairo, 10, 0, 1.0 / 3, 1000);
                       cairo_fill(cairo);
                       return TRUE;
                     }),
                     nullptr);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    gtk_widget_show_all(window);
    EXPECT_TRUE(pumpUntil([&] {
      return gtk_widget_get_mapped(window) && gtk_widget_get_allocated_width(window) == width;
    }));
    ferrowin_test::pump();
  }
  ~Backdrop() { gtk_widget_destroy(window); }
  GtkWidget* window = nullptr;
};

GtkWidget* findByName(GtkWidget* widget, const std::string& name) {
  const char* own = atk_object_get_name(gtk_widget_get_accessible(widget));
  if (own != nullptr && name == own) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* at = children; at != nullptr && found == nullptr; at = at->next) {
    found = findByName(GTK_WIDGET(at->data), name);
  }
  g_list_free(children);
  return found;
}

// The operator's freehand stroke on the widget through the points.
void drag(GtkWidget* widget, const std::vector<std::pair<double, double>>& points) {
  ferrowin_test::drag(*Glib::wrap(widget), points);
}

void type(GtkWidget* widget, const std::string& text) {
  Gtk::Widget* typedInto = Glib::wrap(widget);
  for (char c : text) {
    ferrowin_test::pressKey(*typedInto, c == '\n' ? GDK_KEY_Return : gdk_unicode_to_keyval(c));
  }
}

TEST(CaptureWidget, RendersTheWindowAtThreeDevicePixelsPerLogicalPixel) {
  ferrowin_test::initGtk();
  Backdrop backdrop(200, 120);
  const Surface shot = captureWidget(backdrop.window, 3);
  ASSERT_EQ(cairo_image_surface_get_width(shot.get()), 600);
  ASSERT_EQ(cairo_image_surface_get_height(shot.get()), 360);
  for (int y : {0, 180, 359}) {
    EXPECT_EQ(pixelAt(shot.get(), 29, y), kBackdrop) << y;
    EXPECT_EQ(pixelAt(shot.get(), 30, y), 0xFF000000u) << y;
    EXPECT_EQ(pixelAt(shot.get(), 31, y), kBackdrop) << y;
    EXPECT_EQ(pixelAt(shot.get(), 599, y), kBackdrop) << y;
  }
}

struct Opened {
  explicit Opened(Backdrop& backdrop)
      : overlay(GTK_WINDOW(backdrop.window), 3, Look::dark(),
                [this](std::optional<Feedback> feedback) {
                  ++calls;
                  handedBack = std::move(feedback);
                }) {
    EXPECT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(overlay.window())); }));
    ferrowin_test::pump();
    canvas = findByName(GTK_WIDGET(overlay.window()), "Screenshot");
    EXPECT_NE(canvas, nullptr);
  }
  GtkWidget* control(const std::string& name) {
    GtkWidget* found = findByName(GTK_WIDGET(overlay.window()), name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  int calls = 0;
  std::optional<Feedback> handedBack;
  FeedbackOverlay overlay;
  GtkWidget* canvas = nullptr;
};

TEST(FeedbackOverlayGui, WhatTheOperatorDrawsAndTypesIsHandedBackOnSend) {
  ferrowin_test::initGtk();
  Backdrop backdrop(320, 200);
  Opened opened(backdrop);
  ASSERT_NE(opened.canvas, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(opened.overlay.screenshot()), 960);
  EXPECT_EQ(cairo_image_surface_get_height(opened.overlay.screenshot()), 600);
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(opened.canvas)), ATK_ROLE_CANVAS);

  // An L from the canvas's left edge to its centre and down to its bottom
  // edge, and a dot up and right of the centre.
  const double width = gtk_widget_get_allocated_width(opened.canvas);
  const double height = gtk_widget_get_allocated_height(opened.canvas);
  drag(opened.canvas, {{1, height / 2}, {width / 2, height / 2}, {width / 2, height - 1}});
  drag(opened.canvas, {{width / 2 + 40, height / 2 - 30}});
  // A stroke taken back.
  drag(opened.canvas, {{width / 2 - 50, height / 2 + 30}, {width / 2 - 10, height / 2 + 30}});
  ferrowin_test::click(*Glib::wrap(opened.control("Undo")));
  EXPECT_EQ(opened.overlay.sketch().strokes().size(), 2u);

  type(opened.control("Comment"), "Page 2 is\nmissing");
  ferrowin_test::pump();
  const auto shot = ferrowin_test::snapshot(*Glib::wrap(GTK_WIDGET(opened.overlay.window())));
  shot->write_to_png(ferrowin_test::testOutputFile("feedback-overlay.png").string());

  ferrowin_test::click(*Glib::wrap(opened.control("Send")));
  // The controls wait while the image is encoded; a second press sends
  // nothing more.
  EXPECT_FALSE(gtk_widget_is_sensitive(opened.control("Send")));
  gtk_button_clicked(GTK_BUTTON(opened.control("Send")));
  ASSERT_TRUE(pumpUntil([&] { return opened.calls > 0; }));
  ferrowin_test::pump();
  ASSERT_EQ(opened.calls, 1);
  ASSERT_TRUE(opened.handedBack.has_value());
  EXPECT_EQ(opened.handedBack->comment, "Page 2 is\nmissing");
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(opened.overlay.window())));

  const Surface png = decodePng(opened.handedBack->png);
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png.get()), 960);
  ASSERT_EQ(cairo_image_surface_get_height(png.get()), 600);
  for (int x = 12; x <= 480; x += 6) EXPECT_EQ(pixelAt(png.get(), x, 300), kPenPixel) << x;
  for (int y = 300; y <= 588; y += 6) EXPECT_EQ(pixelAt(png.get(), 480, y), kPenPixel) << y;
  // The dot lands where the screenshot was shown under the pointer.
  const double scale = std::min((width - 8) / 960, (height - 8) / 600);
  EXPECT_EQ(pixelAt(png.get(), std::lround(480 + 40 / scale), std::lround(300 - 30 / scale)),
            kPenPixel);
  // The stroke taken back left nothing; the rest is the window as it was.
  EXPECT_EQ(pixelAt(png.get(), std::lround(480 - 30 / scale), std::lround(300 + 30 / scale)),
            kBackdrop);
  for (const auto& [x, y] : {std::pair{600, 100}, std::pair{900, 550}, std::pair{100, 500}}) {
    EXPECT_EQ(pixelAt(png.get(), x, y), kBackdrop) << x << "," << y;
  }
  EXPECT_EQ(pixelAt(png.get(), 30, 100), 0xFF000000u);
}

TEST(FeedbackOverlayGui, CancelOrClosingHandsBackNothing) {
  ferrowin_test::initGtk();
  Backdrop backdrop(320, 200);
  for (const bool byCancel : {true, false}) {
    Opened opened(backdrop);
    ASSERT_NE(opened.canvas, nullptr);
    drag(opened.canvas, {{10, 10}, {60, 60}});
    type(opened.control("Comment"), "never sent");
    if (byCancel) {
      ferrowin_test::click(*Glib::wrap(opened.control("Cancel")));
    } else {
      gtk_window_close(opened.overlay.window());
      ferrowin_test::pump();
    }
    EXPECT_EQ(opened.calls, 1) << byCancel;
    EXPECT_FALSE(opened.handedBack.has_value()) << byCancel;
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(opened.overlay.window()))) << byCancel;
  }
}

TEST(FeedbackOverlayGui, TheScreenshotsOutlineIsDrawnWholeInTheLooksColour) {
  // Windows of these sizes put the scaled screenshot at fractions of a
  // pixel: the outline must still show in full, not half covered.
  ferrowin_test::initGtk();
  for (const auto& [width, height] :
       {std::pair{320, 200}, std::pair{517, 301}, std::pair{611, 433}, std::pair{700, 389}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    Backdrop backdrop(width, height);
    Opened opened(backdrop);
    ASSERT_NE(opened.canvas, nullptr);
    const Surface canvas = captureWidget(opened.canvas, 1);
    const int w = cairo_image_surface_get_width(canvas.get());
    const int h = cairo_image_surface_get_height(canvas.get());
    // The first drawn pixel from the left on the middle row, and from the
    // top on the middle column, is the outline.
    auto firstDrawn = [&](int steps, auto at) {
      for (int i = 0; i < steps; ++i) {
        if (at(i) >> 24 != 0) return at(i);
      }
      return 0u;
    };
    EXPECT_EQ(firstDrawn(w / 2, [&](int x) { return pixelAt(canvas.get(), x, h / 2); }),
              Look::dark().outline);
    EXPECT_EQ(firstDrawn(h / 2, [&](int y) { return pixelAt(canvas.get(), w / 2, y); }),
              Look::dark().outline);
  }
}

}  // namespace
}  // namespace feedback_overlay
