/*
 * Gives each native plug-in a registrar of its own, obtained from the registry under the plug-in's
 * name, and passes it to that plug-in's register function. The calls run one after another, and
 * every registrar stays alive until the last plug-in has registered.
 */
#include "plugin_registrant.h"

#include "drag_and_drop_plugin/drag_and_drop_plugin.h"
#include "engine_context_plugin/engine_context_plugin.h"
#include "file_chooser_plugin/file_chooser_plugin.h"
#include "open_file_plugin/open_file_plugin.h"
#include "screen_info_plugin/screen_info_plugin.h"
#include "url_launcher_plugin/url_launcher_plugin.h"
#include "window_manager_plugin/window_manager_plugin.h"

void register_plugins(UiEnginePluginRegistry* registry) {
  // The registrars are released when this scope ends, in reverse order.
  g_autoptr(UiEnginePluginRegistrar) file_chooser =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "FileChooserPlugin");
  // g_autoptr drops only this function's reference, so a plug-in that needs its registrar later
  // has to hold a reference of its own.
  file_chooser_plugin_register_with_registrar(file_chooser);
  g_autoptr(UiEnginePluginRegistrar) engine_context =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "EngineContextPlugin");
  engine_context_plugin_register_with_registrar(engine_context);
  g_autoptr(UiEnginePluginRegistrar) open_file =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "OpenFilePlugin");
  open_file_plugin_register_with_registrar(open_file);
  g_autoptr(UiEnginePluginRegistrar) screen_info =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "ScreenInfoPlugin");
  screen_info_plugin_register_with_registrar(screen_info);
  g_autoptr(UiEnginePluginRegistrar) drag_and_drop =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "DragAndDropPlugin");
  drag_and_drop_plugin_register_with_registrar(drag_and_drop);
  g_autoptr(UiEnginePluginRegistrar) url_launcher =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "UrlLauncherPlugin");
  url_launcher_plugin_register_with_registrar(url_launcher);
  g_autoptr(UiEnginePluginRegistrar) window_manager =
      ui_engine_plugin_registry_get_registrar_for_plugin(registry, "WindowManagerPlugin");
  // Registered last, so its registrar is the first to be released, and the file chooser's is the
  // last.
  window_manager_plugin_register_with_registrar(window_manager);
}
