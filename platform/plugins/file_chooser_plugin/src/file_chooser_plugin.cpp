/*
 * Joins the registrar's messenger to a native dialog made for the registrar's view; without a view
 * it sets no channel handler.
 */
#include "file_chooser_plugin/file_chooser_plugin.h"

#include "file_chooser_plugin/file_dialog.h"

void file_chooser_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  g_return_if_fail(view != nullptr);
  file_chooser_plugin::registerFileChooserChannel(
      ui_engine_plugin_registrar_get_messenger(registrar),
      file_chooser_plugin::nativeFileDialog(view));
}
