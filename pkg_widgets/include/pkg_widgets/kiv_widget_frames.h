#pragma once

#include <gtkmm/widget.h>

#include "pkg_dark_mode/kiv_theme_style_sheet.h"

// The frames of the window `widget` is shown in, for a style sheet's theme
// change: each tick runs in the frame clock's update phase with the frame's
// time. A widget not (yet) realized has no frame clock and gives none.
KivThemeStyleSheet::Frames kivWidgetFrames(Gtk::Widget& widget);
