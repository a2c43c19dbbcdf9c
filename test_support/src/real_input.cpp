/*
 * Turns widget positions and key values into XTest requests on GDK's own X connection, then runs
 * the main loop so that GTK reacts before the caller goes on. A click passes through screenPoint,
 * movePointer and pointerButton, and each input step ends in settle. The state between calls, such
 * as the pointer's place, the held buttons and the focus, lives in the X server, so a press needs
 * its own release.
 */
#include "ferrowin_test/real_input.h"

// GoogleTest first: the X headers define macros (None, Bool) that its
// headers use as names.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace ferrowin_test::real_input {

namespace {

Display* xDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  return display != nullptr && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display)
                                                           : nullptr;
}

// The key that types `keyval` and whether Shift must be held for it.
std::pair<KeyCode, bool> keyOf(Display* display, guint keyval) {
  const KeyCode code = XKeysymToKeycode(display, keyval);
  if (code == 0) return {0, false};
  // Shift is needed when the key gives `keyval` only on its second level: on a US layout "A"
  // shares a key with "a", so "A" yields true and "a" false.
  const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keyval &&
                       XkbKeycodeToKeysym(display, code, 0, 1) == keyval;
  return {code, shifted};
}

}  // namespace

void settle(std::chrono::milliseconds atLeast) {
  // XSync returns once the server has processed the requests, so the events they caused can be
  // read by the loop below.
  if (Display* display = xDisplay()) XSync(display, False);
  const auto until = std::chrono::steady_clock::now() + atLeast;
  // A source that is always ready would keep the inner loop busy for ever; with the default 20 ms,
  // turning stops after about 2.02 s.
  const auto deadline = until + std::chrono::seconds(2);
  while (true) {
    while (g_main_context_iteration(nullptr, FALSE)) {
      if (std::chrono::steady_clock::now() > deadline) return;
    }
    if (std::chrono::steady_clock::now() >= until) return;
    g_usleep(1000);
  }
}

bool screenPoint(GtkWidget* widget, double x, double y, int& screenX, int& screenY) {
  if (!gtk_widget_get_mapped(widget)) return false;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  GdkWindow* top = gtk_widget_get_window(toplevel);
  if (top == nullptr) return false;
  int topX = 0, topY = 0;
  // Coordinates are cut to whole pixels, made relative to the top-level, then shifted by its
  // window's origin on the screen: 10 within the widget, 40 within the top-level and an origin of
  // 300 give 340.
  if (!gtk_widget_translate_coordinates(widget, toplevel, static_cast<int>(x), static_cast<int>(y),
                                        &topX, &topY))
    return false;
  int originX = 0, originY = 0;
  gdk_window_get_origin(top, &originX, &originY);
  screenX = originX + topX;
  screenY = originY + topY;
  return true;
}

void movePointer(int x, int y) {
  Display* display = xDisplay();
  ASSERT_NE(display, nullptr) << "no X display";
  // Screen -1 stands for the one the pointer is already on.
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  settle(std::chrono::milliseconds(5));
}

void pointerButton(unsigned button, bool down) {
  Display* display = xDisplay();
  ASSERT_NE(display, nullptr) << "no X display";
  XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
  settle(std::chrono::milliseconds(5));
}

void clickWidget(GtkWidget* widget, double x, double y) {
  // A negative coordinate means the centre on that axis alone, so x can be given while y is
  // centred.
  if (x < 0) x = gtk_widget_get_allocated_width(widget) / 2.0;
  if (y < 0) y = gtk_widget_get_allocated_height(widget) / 2.0;
  int screenX = 0, screenY = 0;
  ASSERT_TRUE(screenPoint(widget, x, y, screenX, screenY)) << "the widget is not shown";
  movePointer(screenX, screenY);
  pointerButton(1, true);
  pointerButton(1, false);
  settle();
}

void focusWindowOf(GtkWidget* widget) {
  Display* display = xDisplay();
  ASSERT_NE(display, nullptr) << "no X display";
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  GdkWindow* top = gtk_widget_get_window(toplevel);
  ASSERT_NE(top, nullptr) << "the widget is not shown";
  // A window that already has the focus is left alone, which spares a needless focus change and
  // the wait.
  if (GTK_IS_WINDOW(toplevel) && gtk_window_has_toplevel_focus(GTK_WINDOW(toplevel))) return;
  XSetInputFocus(display, gdk_x11_window_get_xid(top), RevertToParent, CurrentTime);
  settle();
}

void key(guint keyval, std::initializer_list<guint> modifiers) {
  Display* display = xDisplay();
  ASSERT_NE(display, nullptr) << "no X display";
  const auto [code, shifted] = keyOf(display, keyval);
  ASSERT_NE(code, 0) << "no key types " << gdk_keyval_name(keyval);
  const KeyCode shift = XKeysymToKeycode(display, GDK_KEY_Shift_L);
  // Modifiers go down first and come up last, in reverse order, so that they enclose the key:
  // Control with "A" gives Control down, Shift down, key down and up, Shift up, Control up.
  for (guint modifier : modifiers)
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  for (auto at = std::rbegin(modifiers); at != std::rend(modifiers); ++at)
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, *at), False, CurrentTime);
  settle();
}

}  // namespace ferrowin_test::real_input
