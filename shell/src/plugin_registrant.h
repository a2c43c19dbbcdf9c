#pragma once

#include "ui_engine/ui_engine.h"

// Registers the native plug-ins with the engine, in their fixed order.
void register_plugins(UiEnginePluginRegistry* registry);
