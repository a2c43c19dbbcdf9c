#pragma once

#include <stdint.h>

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Exposes the engine's context to native extensions. On the channel
// "engine_context" the method getEngineHandle answers a number (x) that
// stands for the view; native code turns it back into the view with
// engine_context_plugin_get_view. Handles are never reused.
void engine_context_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

// The view of `handle`, or NULL once that view is gone or for an unknown handle.
GtkWidget* engine_context_plugin_get_view(int64_t handle);

G_END_DECLS
