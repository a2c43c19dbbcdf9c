#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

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
  auto image =
      Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, std::max(1, widget.get_allocated_width()),
                                  std::max(1, widget.get_allocated_height()));
  auto context = Cairo::Context::create(image);
  gtk_widget_draw(widget.gobj(), context->cobj());
  image->flush();
  return image;
}

// The innermost shown GDK window at (x, y) of `window`, with the point in
// its own coordinates, as GDK finds it for a pointer event from the server.
inline GdkWindow* windowAt(GdkWindow* window, double& x, double& y) {
  for (GList* at = gdk_window_peek_children(window); at != nullptr; at = at->next) {
    auto* child = GDK_WINDOW(at->data);
    if (!gdk_window_is_visible(child)) continue;
    int cx = 0, cy = 0, width = 0, height = 0;
    gdk_window_get_geometry(child, &cx, &cy, &width, &height);
    if (x >= cx && y >= cy && x < cx + width && y < cy + height) {
      x -= cx;
      y -= cy;
      return windowAt(child, x, y);
    }
  }
  return window;
}

// Where a pointer event at (x, y) of the widget goes: the GDK window under
// that point, the point in that window's coordinates and in the top-level
// window's.
struct PointerTarget {
  GdkWindow* window = nullptr;
  double x = 0;
  double y = 0;
  int topX = 0;
  int topY = 0;
};
inline PointerTarget pointerTarget(Gtk::Widget& widget, double x, double y) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget.gobj());
  GdkWindow* top = gtk_widget_get_window(toplevel);
  PointerTarget target;
  if (top == nullptr || !widget.get_mapped()) return target;
  gtk_widget_translate_coordinates(widget.gobj(), toplevel, static_cast<int>(x),
                                   static_cast<int>(y), &target.topX, &target.topY);
  target.x = target.topX + (x - static_cast<int>(x));
  target.y = target.topY + (y - static_cast<int>(y));
  target.window = windowAt(top, target.x, target.y);
  return target;
}

// A press, a motion with the button held or a release of the first pointer
// button at (x, y) of the widget, as the server would deliver it.
inline void pointerEvent(Gtk::Widget& widget, GdkEventType type, double x, double y) {
  const PointerTarget target = pointerTarget(widget, x, y);
  ASSERT_NE(target.window, nullptr) << "the widget is not shown";
  GdkEvent* event = gdk_event_new(type);
  if (type == GDK_MOTION_NOTIFY) {
    event->motion.window = GDK_WINDOW(g_object_ref(target.window));
    event->motion.time = GDK_CURRENT_TIME;
    event->motion.x = target.x;
    event->motion.y = target.y;
    event->motion.x_root = target.topX;
    event->motion.y_root = target.topY;
    event->motion.state = GDK_BUTTON1_MASK;
  } else {
    event->button.window = GDK_WINDOW(g_object_ref(target.window));
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = target.x;
    event->button.y = target.y;
    event->button.x_root = target.topX;
    event->button.y_root = target.topY;
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
  }
  gdk_event_set_device(
      event,
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(target.window))));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// A press and release of the first pointer button at the widget's centre,
// delivered to the GDK window under that point as a click from the server
// would be.
inline void click(Gtk::Widget& widget) {
  const double x = widget.get_allocated_width() / 2;
  const double y = widget.get_allocated_height() / 2;
  const PointerTarget target = pointerTarget(widget, x, y);
  ASSERT_NE(target.window, nullptr) << "the widget is not shown";
  GdkEvent* enter = gdk_event_new(GDK_ENTER_NOTIFY);
  enter->crossing.window = GDK_WINDOW(g_object_ref(target.window));
  enter->crossing.x = target.x;
  enter->crossing.y = target.y;
  enter->crossing.mode = GDK_CROSSING_NORMAL;
  enter->crossing.detail = GDK_NOTIFY_ANCESTOR;
  gdk_event_set_device(
      enter,
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(target.window))));
  gtk_main_do_event(enter);
  gdk_event_free(enter);
  pointerEvent(widget, GDK_BUTTON_PRESS, x, y);
  pointerEvent(widget, GDK_BUTTON_RELEASE, x, y);
  pump(std::chrono::milliseconds(20));
}

// The first pointer button pressed at the first point of the widget, moved
// in small steps through the others and released at the last.
inline void drag(Gtk::Widget& widget, const std::vector<std::pair<double, double>>& points) {
  pointerEvent(widget, GDK_BUTTON_PRESS, points.front().first, points.front().second);
  for (size_t i = 1; i < points.size(); ++i) {
    const auto [fromX, fromY] = points[i - 1];
    const auto [toX, toY] = points[i];
    for (int step = 1; step <= 10; ++step) {
      pointerEvent(widget, GDK_MOTION_NOTIFY, fromX + (toX - fromX) * step / 10,
                   fromY + (toY - fromY) * step / 10);
    }
  }
  pointerEvent(widget, GDK_BUTTON_RELEASE, points.back().first, points.back().second);
  pump(std::chrono::milliseconds(20));
}

// A key press and release delivered to the widget's top-level window with
// the widget focused.
inline void pressKey(Gtk::Widget& widget, guint keyval) {
  if (!widget.is_focus()) widget.grab_focus();
  GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(widget.gobj()));
  ASSERT_NE(top, nullptr) << "the widget is not shown";
  GdkDevice* keyboard =
      gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(top)));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(top)), keyval,
                                    &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(top));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = count > 0 ? keys[0].keycode : 0;
    gdk_event_set_device(event, keyboard);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  g_free(keys);
  pump(std::chrono::milliseconds(20));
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
