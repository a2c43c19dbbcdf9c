/*
 * Finds a window by its title and asks it to close, each call over an X connection of its own that
 * is closed before returning. The search covers the root window's direct children, and the id it
 * yields is where the close request goes. Without a display the search finds nothing and the
 * request is dropped.
 */
#include "x11_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

std::optional<X11Window> findShownWindow(const char* title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  std::optional<X11Window> found;
  // Children come in stacking order, bottom first, so of two viewable windows with equal titles
  // the lower is returned.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      char* name = nullptr;
      if (XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name &&
          std::string(name) == title) {
        found = X11Window{children[i], attributes.width, attributes.height};
      }
      if (name) XFree(name);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

void askToClose(const X11Window& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window; XCloseDisplay
  // then flushes it out.
  XSendEvent(display, window.id, False, NoEventMask, &event);
  XCloseDisplay(display);
}
