/*
 * Serves the "open_file" channel by starting the default application for a path. The path is
 * checked, turned into a URI and launched within the call, and the outcome of the launch decides
 * the reply.
 */
#include "open_file_plugin/open_file_plugin.h"

#include <string>

#include "ui_engine/method_arguments.h"

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;

namespace {

void open(GtkWidget* view, const std::string& path, const MethodResult& result) {
  // Checked first so that a missing file gets its own error code instead of a general launch
  // failure. Folders pass this test too.
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    result.error("file-not-found", "File not found: " + path);
    return;
  }
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  g_object_unref(file);
  // The context ties the started application to the view's display.
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gtk_widget_get_display(view));
  GError* error = nullptr;
  gboolean launched = g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(context), &error);
  g_object_unref(context);
  g_free(uri);
  if (launched) {
    result.success();
  } else {
    // GLib sets the error whenever the launch returns false, so it can be read here.
    result.error("failed", error->message);
    g_error_free(error);
  }
}

}  // namespace

void open_file_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  g_return_if_fail(view != nullptr);
  ui_engine_plugin_registrar_get_messenger(registrar).platform().setHandler(
      "open_file", [view](const MethodCall& call, MethodResult result) {
        if (call.method != "open") {
          result.error("not-implemented",
                       "Unknown method " + call.method + " on channel open_file");
          return;
        }
        open(view, MethodArguments(call.arguments).string("path"), result);
      });
}
