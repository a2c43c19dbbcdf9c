#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "ferrowin_test/real_input.h"

namespace ferrowin_test {

// Starts GTK once per test program; a missing display fails the test.
inline void initGtk() {
  static const bool started = gtk_init_check(nullptr, nullptr);
  ASSERT_TRUE(started) << "GTK could not open a display";
  static Glib::RefPtr<Gtk::Application> keepGtkmmInitialised =
      Gtk::Application::create("org.ferrowin.tests");
}

// Turns the main loop until nothing is pending (and at least `minimum` has
// passed, for frame-clock work), or `done` holds within the time-out.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

// Runs the main loop for a short while so that layout, drawing and the
// frame clock's work are done.
inline void pump(std::chrono::milliseconds span = std::chrono::milliseconds(60)) {
  const auto until = std::chrono::steady_clock::now() + span;
  pumpUntil([&] { return std::chrono::steady_clock::now() >= until; },
            span + std::chrono::seconds(1));
}

// A top-level window shown on the test display, holding one part.
class TestWindow {
 public:
  explicit TestWindow(Gtk::Widget& content, int width = -1, int height = -1) {
    window_.add(content);
    if (width > 0) window_.set_default_size(width, height);
    window_.show_all();
    pump();
  }
  ~TestWindow() { window_.remove(); }
  Gtk::Window& window() { return window_; }

 private:
  Gtk::Window window_;
};

// The widget as drawn, on an image of its allocated size.
inline Cairo::RefPtr<Cairo::ImageSurface> snapshot(Gtk::Widget& widget) {
  // A size change still waiting for the next frame is made first: drawing a
  // widget whose size is not given yet is a fault.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget.gobj());
  if (GTK_IS_CONTAINER(toplevel)) gtk_container_check_resize(GTK_CONTAINER(toplevel));
  auto image =
      Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, std::max(1, widget.get_allocated_width()),
                                  std::max(1, widget.get_allocated_height()));
  auto context = Cairo::Context::create(image);
  gtk_widget_draw(widget.gobj(), context->cobj());
  image->flush();
  return image;
}

// A click of the first pointer button at the widget's centre, given by the
// X server to whatever window lies under that point.
inline void click(Gtk::Widget& widget) {
  real_input::clickWidget(widget.gobj());
}

// The first pointer button pressed at the first point of the widget, moved
// in small steps through the others without a pause, as a quick hand does,
// and released at the last.
inline void drag(Gtk::Widget& widget, const std::vector<std::pair<double, double>>& points) {
  const auto moveTo = [&widget](double x, double y) {
    int screenX = 0, screenY = 0;
    ASSERT_TRUE(real_input::screenPoint(widget.gobj(), x, y, screenX, screenY))
        << "the widget is not shown";
    real_input::movePointer(screenX, screenY);
  };
  moveTo(points.front().first, points.front().second);
  real_input::settle(std::chrono::milliseconds(30));
  real_input::pointerButton(1, true);
  // The press is taken (and the stroke begun) before the pointer moves on,
  // also on a loaded machine.
  real_input::settle(std::chrono::milliseconds(30));
  for (size_t i = 1; i < points.size(); ++i) {
    const auto [fromX, fromY] = points[i - 1];
    const auto [toX, toY] = points[i];
    for (int step = 1; step <= 10; ++step) {
      moveTo(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
    }
  }
  // GTK hands motion on at the next frame: the stroke reaches its last point
  // before the button comes up.
  real_input::settle(std::chrono::milliseconds(50));
  real_input::pointerButton(1, false);
  real_input::settle();
}

// A key pressed on the keyboard while the widget has the focus (given to it
// first, as a click or the Tab key would).
inline void pressKey(Gtk::Widget& widget, guint keyval) {
  real_input::focusWindowOf(widget.gobj());
  if (!widget.is_focus()) widget.grab_focus();
  real_input::key(keyval);
}

// The accessible name and role of a widget as assistive technology sees it.
inline std::string accessibleName(Gtk::Widget& widget) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(widget.gobj()));
  return name != nullptr ? name : "";
}
inline AtkRole accessibleRole(Gtk::Widget& widget) {
  return atk_object_get_role(gtk_widget_get_accessible(widget.gobj()));
}

}  // namespace ferrowin_test
