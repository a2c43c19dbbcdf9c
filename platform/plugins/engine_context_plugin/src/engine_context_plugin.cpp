/*
 * Numbers the views as they register and keeps a table from number to view. The channel handler
 * gives the number out, and engine_context_plugin_get_view looks it up again. A weak reference
 * removes the entry when the view goes away, so a stale number finds nothing.
 */
#include "engine_context_plugin/engine_context_plugin.h"

#include <map>

using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

// Views by handle; touched on the main-loop thread only.
std::map<int64_t, GtkWidget*>& views() {
  static std::map<int64_t, GtkWidget*> registered;
  return registered;
}

int64_t lastHandle = 0;

// Runs while the view is being disposed of, so the entry is found by handle and the object is left
// untouched.
void forget(gpointer handle, GObject*) {
  views().erase(GPOINTER_TO_SIZE(handle));
}

}  // namespace

void engine_context_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  g_return_if_fail(view != nullptr);
  // Counting starts at 1, so 0 is never a valid handle.
  int64_t handle = ++lastHandle;
  views()[handle] = view;
  // A weak reference gives notice of the view's end without keeping it alive.
  g_object_weak_ref(G_OBJECT(view), forget, GSIZE_TO_POINTER(handle));
  ui_engine_plugin_registrar_get_messenger(registrar).platform().setHandler(
      "engine_context", [handle](const MethodCall& call, MethodResult result) {
        if (call.method == "getEngineHandle") {
          result.success(Variant::fromInt(handle));
        } else {
          result.error("not-implemented",
                       "Unknown method " + call.method + " on channel engine_context");
        }
      });
}

GtkWidget* engine_context_plugin_get_view(int64_t handle) {
  auto found = views().find(handle);
  return found == views().end() ? nullptr : found->second;
}
