#pragma once

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Window management on the channel "window_manager": readiness, title-bar
// style, full-screen, maximised and minimised state, minimum size, size,
// title, task-bar flag, show and focus. The window's close request is sent to
// the application side of the same channel as the method "onEvent" with the
// argument eventName "close"; the window closes once that call has been
// delivered, whatever and whenever the application answers.
void window_manager_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

G_END_DECLS
