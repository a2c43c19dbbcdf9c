#pragma once

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Native clipboard and drag and drop.
// Channel "clipboard": setText {text: s}; getText -> ms (nothing when the
// clipboard holds no text).
// Files dropped on the view are sent to the application side of the channel
// "drag_and_drop" as onDrop {paths: as} (local files only, in drop order).
void drag_and_drop_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

G_END_DECLS
