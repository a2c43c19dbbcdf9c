#pragma once

// The user-interface engine's GTK embedding: the project that describes what
// to run, the view that runs it inside a GTK window, and the registry through
// which native plug-ins attach to that view.

#include <gtk/gtk.h>

#include "ui_engine/application_entry.h"
#include "ui_engine/messenger.h"

G_BEGIN_DECLS

// The project: the entry-point arguments for the application and the
// renderer choice.
#define UI_ENGINE_TYPE_PROJECT (ui_engine_project_get_type())
G_DECLARE_FINAL_TYPE(UiEngineProject, ui_engine_project, UI_ENGINE, PROJECT, GObject)

UiEngineProject* ui_engine_project_new(void);
void ui_engine_project_set_alternative_renderer(UiEngineProject* project, gboolean enabled);
gboolean ui_engine_project_get_alternative_renderer(UiEngineProject* project);
// Copies `arguments`; NULL stands for an empty vector.
void ui_engine_project_set_entrypoint_arguments(UiEngineProject* project, char** arguments);
// Never NULL: an empty vector holds only its terminator. Owned by the project.
const char* const* ui_engine_project_get_entrypoint_arguments(UiEngineProject* project);

// A registrar: what one native plug-in receives to attach itself.
#define UI_ENGINE_TYPE_PLUGIN_REGISTRAR (ui_engine_plugin_registrar_get_type())
G_DECLARE_FINAL_TYPE(UiEnginePluginRegistrar, ui_engine_plugin_registrar, UI_ENGINE,
                     PLUGIN_REGISTRAR, GObject)

const char* ui_engine_plugin_registrar_get_name(UiEnginePluginRegistrar* registrar);
// The engine's view; NULL once the view is gone.
GtkWidget* ui_engine_plugin_registrar_get_view(UiEnginePluginRegistrar* registrar);

// The plug-in registry, served by the view.
#define UI_ENGINE_TYPE_PLUGIN_REGISTRY (ui_engine_plugin_registry_get_type())
G_DECLARE_INTERFACE(UiEnginePluginRegistry, ui_engine_plugin_registry, UI_ENGINE, PLUGIN_REGISTRY,
                    GObject)

struct _UiEnginePluginRegistryInterface {
  GTypeInterface parent_interface;
  UiEnginePluginRegistrar* (*get_registrar_for_plugin)(UiEnginePluginRegistry* registry,
                                                       const gchar* name);
};

// Returns a new reference owned by the caller.
UiEnginePluginRegistrar* ui_engine_plugin_registry_get_registrar_for_plugin(
    UiEnginePluginRegistry* registry, const gchar* name);

// The view: a GTK widget that runs the application of a project and shows its
// screens. Once the plug-ins are registered it loads the application library
// and calls its entry on the main loop; it emits "first-frame" once the
// application's first screen is in place (or the error that kept it from
// starting is shown).
#define UI_ENGINE_TYPE_VIEW (ui_engine_view_get_type())
G_DECLARE_FINAL_TYPE(UiEngineView, ui_engine_view, UI_ENGINE, VIEW, GtkBin)

UiEngineView* ui_engine_view_new(UiEngineProject* project);
void ui_engine_view_set_background_color(UiEngineView* view, const GdkRGBA* color);
// Puts the application's screen into the view, replacing the one shown.
void ui_engine_view_set_root_widget(UiEngineView* view, GtkWidget* widget);

G_END_DECLS

// The named message channels of a view, shared by the application and its
// plug-ins. Lives as long as the view.
ui_engine::Messenger& ui_engine_view_get_messenger(UiEngineView* view);
ui_engine::Messenger& ui_engine_plugin_registrar_get_messenger(UiEnginePluginRegistrar* registrar);
