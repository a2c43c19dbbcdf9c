#include "url_launcher_plugin/url_launcher_plugin.h"

#include <string>

#include "ui_engine/method_arguments.h"

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

void launch(const std::string& url, const MethodResult& result) {
  // Without a parent window GTK launches at once and reports a failure; with
  // one it launches in the background and drops the failure, so an address
  // nobody can open would count as opened.
  GError* error = nullptr;
  if (gtk_show_uri_on_window(nullptr, url.c_str(), GDK_CURRENT_TIME, &error)) {
    result.success(Variant::fromBool(true));
  } else {
    result.error("failed", error->message);
    g_error_free(error);
  }
}

}  // namespace

void url_launcher_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  ui_engine_plugin_registrar_get_messenger(registrar).platform().setHandler(
      "url_launcher", [](const MethodCall& call, MethodResult result) {
        if (call.method != "launch") {
          result.error("not-implemented",
                       "Unknown method " + call.method + " on channel url_launcher");
          return;
        }
        launch(MethodArguments(call.arguments).string("url"), result);
      });
}
