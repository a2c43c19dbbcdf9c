#pragma once

#include <gtkmm/widget.h>

#include <string>

// Gives `holder` the accessible name of `source`, now and whenever that name
// changes, so that a part that only lays a control out is told by the
// control's name. The link ends when either is gone.
void kivFollowAccessibleName(Gtk::Widget& holder, Gtk::Widget& source);

// Names every visible part below `root` that only lays controls out (an
// accessible filler or panel without a name of its own) and holds a control
// that takes the keyboard focus: it is told as `name`. For the toolkit's own
// windows, whose inner boxes the program does not make.
void kivNameLayoutParts(GtkWidget* root, const std::string& name);

// Takes the hidden parts below `root` (the unused lines and buttons a
// toolkit window keeps) out of the tree, so that assistive technology does
// not find them; they stay alive, untouched, as long as `root`.
void kivDropHiddenParts(GtkWidget* root);
