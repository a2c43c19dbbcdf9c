/*
 * Defines the interface through which a plug-in obtains its registrar by name; the call is checked
 * for a valid registry and name, then passed to the implementing type, which must fill in
 * get_registrar_for_plugin.
 */
#include "ui_engine/ui_engine.h"

G_DEFINE_INTERFACE(UiEnginePluginRegistry, ui_engine_plugin_registry, G_TYPE_OBJECT)

static void ui_engine_plugin_registry_default_init(UiEnginePluginRegistryInterface*) {}

UiEnginePluginRegistrar* ui_engine_plugin_registry_get_registrar_for_plugin(
    UiEnginePluginRegistry* registry, const gchar* name) {
  g_return_val_if_fail(UI_ENGINE_IS_PLUGIN_REGISTRY(registry), nullptr);
  g_return_val_if_fail(name != nullptr, nullptr);
  return UI_ENGINE_PLUGIN_REGISTRY_GET_IFACE(registry)->get_registrar_for_plugin(registry, name);
}
