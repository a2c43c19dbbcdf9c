#pragma once

#include "ui_engine/ui_engine.h"

G_BEGIN_DECLS

// Native file and folder dialogs on the channel "file_chooser":
//   pickFile {extensions: as, label: s, initialDirectory: s} -> ms
//   pickDirectory {initialDirectory: s} -> ms
// Both also take the optional strings title, acceptLabel and cancelLabel.
// The answer is the chosen path, or nothing when the operator cancelled.
void file_chooser_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar);

G_END_DECLS
