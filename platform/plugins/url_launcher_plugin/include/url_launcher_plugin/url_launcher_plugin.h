#pragma once

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Opens web and mail addresses with the system's handler for them, on the
// channel "url_launcher": launch {url: s} -> b (true once handed over).
// A failure answers "failed" with the system's message.
void url_launcher_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

G_END_DECLS
