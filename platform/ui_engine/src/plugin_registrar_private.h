#pragma once

#include "ui_engine/ui_engine.h"

// Made by the view for the plug-in `name`; holds the view weakly.
UiEnginePluginRegistrar* ui_engine_plugin_registrar_new(UiEngineView* view, const gchar* name);
