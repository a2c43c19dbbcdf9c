#pragma once

// The entry of the application library that the engine runs. The library
// exports it with C linkage under this name; the engine calls it once, on the
// main loop, after the native plug-ins are registered. `arguments` is the
// NULL-terminated vector of entry-point arguments (never NULL; empty when the
// program got none), owned by the engine for the duration of the call.

typedef struct _UiEngineView UiEngineView;

#define UI_ENGINE_APPLICATION_MAIN_SYMBOL "ui_engine_application_main"

typedef void (*UiEngineApplicationMain)(UiEngineView* view, const char* const* arguments);
