#pragma once

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Screen and display information on the channel "screen_info":
//   getScreenList -> aa{sv}: one entry per monitor
//   getCurrentScreen -> a{sv}: the monitor that shows the window (the primary
//     one, else the first, while the window is not realized)
// An entry holds "name" (s, the monitor's model or ""), "primary" (b),
// "frame" and "visibleFrame" (a{sv} with x, y, width, height as d; the
// visible frame leaves out panels and docks) and "scaleFactor" (d).
void screen_info_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

G_END_DECLS
