#pragma once

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Opens a file with the system's default application for its type, on the
// channel "open_file": open {path: s}. Errors: "file-not-found" when there is
// no such file, "failed" with the system's message when no application could
// be started.
void open_file_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

G_END_DECLS
