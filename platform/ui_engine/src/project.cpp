/*
 * Holds two settings: a renderer flag and the argument vector that the view passes to the
 * application's entry point. The project owns its own copy of the vector and replaces it whole.
 * The vector is non-null from construction on, with "no arguments" stored as a lone null
 * terminator, so readers can walk it without a null check.
 */
#include "ui_engine/ui_engine.h"

struct _UiEngineProject {
  GObject parent_instance;
  gboolean alternative_renderer;
  char** entrypoint_arguments;
};

G_DEFINE_TYPE(UiEngineProject, ui_engine_project, G_TYPE_OBJECT)

static void ui_engine_project_finalize(GObject* object) {
  UiEngineProject* self = UI_ENGINE_PROJECT(object);
  g_strfreev(self->entrypoint_arguments);
  G_OBJECT_CLASS(ui_engine_project_parent_class)->finalize(object);
}

static void ui_engine_project_class_init(UiEngineProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = ui_engine_project_finalize;
}

static void ui_engine_project_init(UiEngineProject* self) {
  self->entrypoint_arguments = g_new0(char*, 1);
}

UiEngineProject* ui_engine_project_new(void) {
  return UI_ENGINE_PROJECT(g_object_new(UI_ENGINE_TYPE_PROJECT, nullptr));
}

void ui_engine_project_set_alternative_renderer(UiEngineProject* project, gboolean enabled) {
  g_return_if_fail(UI_ENGINE_IS_PROJECT(project));
  project->alternative_renderer = enabled;
}

gboolean ui_engine_project_get_alternative_renderer(UiEngineProject* project) {
  g_return_val_if_fail(UI_ENGINE_IS_PROJECT(project), FALSE);
  return project->alternative_renderer;
}

void ui_engine_project_set_entrypoint_arguments(UiEngineProject* project, char** arguments) {
  g_return_if_fail(UI_ENGINE_IS_PROJECT(project));
  // Copied before the old vector is freed, so that passing in the vector from the getter also
  // works.
  char** copy = arguments ? g_strdupv(arguments) : g_new0(char*, 1);
  g_strfreev(project->entrypoint_arguments);
  project->entrypoint_arguments = copy;
}

const char* const* ui_engine_project_get_entrypoint_arguments(UiEngineProject* project) {
  g_return_val_if_fail(UI_ENGINE_IS_PROJECT(project), nullptr);
  // Still owned by the project: the pointer is good until the next set or the project's end.
  return project->entrypoint_arguments;
}
