/*
 * Gives a plug-in its link to a view: the plug-in's name, the view widget and the view's
 * messenger. The registrar is a GObject that refers to the view weakly, so keeping one does not
 * keep the view alive, and the view getter yields null once the view is gone. The messenger is
 * reached through that same getter and therefore needs a living view.
 */
#include "plugin_registrar_private.h"

struct _UiEnginePluginRegistrar {
  GObject parent_instance;
  gchar* name;
  GWeakRef view;
};

G_DEFINE_TYPE(UiEnginePluginRegistrar, ui_engine_plugin_registrar, G_TYPE_OBJECT)

static void ui_engine_plugin_registrar_finalize(GObject* object) {
  UiEnginePluginRegistrar* self = UI_ENGINE_PLUGIN_REGISTRAR(object);
  g_free(self->name);
  g_weak_ref_clear(&self->view);
  G_OBJECT_CLASS(ui_engine_plugin_registrar_parent_class)->finalize(object);
}

static void ui_engine_plugin_registrar_class_init(UiEnginePluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = ui_engine_plugin_registrar_finalize;
}

static void ui_engine_plugin_registrar_init(UiEnginePluginRegistrar* self) {
  g_weak_ref_init(&self->view, nullptr);
}

UiEnginePluginRegistrar* ui_engine_plugin_registrar_new(UiEngineView* view, const gchar* name) {
  auto* self = UI_ENGINE_PLUGIN_REGISTRAR(g_object_new(UI_ENGINE_TYPE_PLUGIN_REGISTRAR, nullptr));
  self->name = g_strdup(name);
  g_weak_ref_set(&self->view, view);
  return self;
}

const char* ui_engine_plugin_registrar_get_name(UiEnginePluginRegistrar* registrar) {
  g_return_val_if_fail(UI_ENGINE_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->name;
}

GtkWidget* ui_engine_plugin_registrar_get_view(UiEnginePluginRegistrar* registrar) {
  g_return_val_if_fail(UI_ENGINE_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  // g_weak_ref_get returns a strong reference, or null once the view has been disposed.
  GObject* view = G_OBJECT(g_weak_ref_get(&registrar->view));
  if (!view) return nullptr;
  // The view stays alive through its container; hand out a borrowed pointer.
  g_object_unref(view);
  return GTK_WIDGET(view);
}

ui_engine::Messenger& ui_engine_plugin_registrar_get_messenger(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  // A C++ reference cannot say that the view is gone, so this aborts instead.
  g_assert(view != nullptr);
  return ui_engine_view_get_messenger(UI_ENGINE_VIEW(view));
}
