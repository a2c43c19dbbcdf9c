#pragma once

// Pointer and keyboard input as a person gives it: the X server moves its
// pointer, presses its buttons and keys (XTest), and finds the window under
// the pointer or with the keyboard focus itself. Nothing is handed to a
// widget directly, so a control covered by another window, or one that does
// not take the focus, fails the test as it fails its user.

#include <gtk/gtk.h>

#include <chrono>
#include <initializer_list>

namespace ferrowin_test::real_input {

// Waits until the X server has done what was asked and GTK has handled
// every event it sent back (and at least `atLeast` has passed).
void settle(std::chrono::milliseconds atLeast = std::chrono::milliseconds(20));

// The point (x, y) of the widget on the screen; false while it is not shown.
bool screenPoint(GtkWidget* widget, double x, double y, int& screenX, int& screenY);

// Moves the pointer to (x, y) of the screen.
void movePointer(int x, int y);

// Presses (or releases) a pointer button where the pointer is.
void pointerButton(unsigned button, bool down);

// A click of the first pointer button at the widget's (x, y), or at its
// centre when no point is given. Fails the test when the widget is not shown.
void clickWidget(GtkWidget* widget, double x = -1, double y = -1);

// Gives the keyboard focus to the widget's window, as a window manager does
// when its user picks the window.
void focusWindowOf(GtkWidget* widget);

// Presses and releases the key that types `keyval` (with Shift when the key
// needs it), holding the modifier keys (e.g. GDK_KEY_Shift_L) meanwhile. The
// key goes wherever the keyboard focus is.
void key(guint keyval, std::initializer_list<guint> modifiers = {});

}  // namespace ferrowin_test::real_input
