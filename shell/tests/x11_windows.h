#pragma once

#include <optional>

// Looks at the test's X server from outside the program under test.
struct X11Window {
  unsigned long id;
  int width;
  int height;
};

// The viewable top-level window titled `title`, if there is one.
std::optional<X11Window> findShownWindow(const char* title);

// Asks the window's client to close it, as a window manager does.
void askToClose(const X11Window& window);
