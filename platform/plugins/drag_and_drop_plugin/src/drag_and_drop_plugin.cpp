/*
 * Connects the view to the GTK clipboard and turns file drops into channel messages. Registration
 * installs the clipboard handler, makes the view a drop target and connects the drop signal.
 * Clipboard calls come in from the application and are answered through their MethodResult, while
 * drops travel the other way, as an onDrop call sent through the view's messenger.
 */
#include "drag_and_drop_plugin/drag_and_drop_plugin.h"

#include <string>

#include "drag_and_drop_plugin/dropped_uris.h"
#include "ui_engine/method_arguments.h"

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

void handleClipboard(GtkWidget* view, const MethodCall& call, const MethodResult& result) {
  GtkClipboard* clipboard = gtk_widget_get_clipboard(view, GDK_SELECTION_CLIPBOARD);
  if (call.method == "setText") {
    std::string text = MethodArguments(call.arguments).string("text");
    // The length is passed in bytes, as GTK expects, not in characters.
    gtk_clipboard_set_text(clipboard, text.c_str(), gint(text.size()));
    result.success();
  } else if (call.method == "getText") {
    // GTK delivers the text later through the callback, after this function may have returned. A
    // heap copy of the result therefore travels along as data, and the callback deletes it after
    // answering.
    gtk_clipboard_request_text(
        clipboard,
        [](GtkClipboard*, const gchar* text, gpointer data) {
          auto* pending = static_cast<MethodResult*>(data);
          pending->success(
              Variant::fromOptionalString(text ? std::optional<std::string>(text) : std::nullopt));
          delete pending;
        },
        new MethodResult(result));
  } else {
    result.error("not-implemented", "Unknown method " + call.method + " on channel clipboard");
  }
}

void onDragDataReceived(GtkWidget* view, GdkDragContext* context, gint, gint,
                        GtkSelectionData* data, guint, guint time) {
  gchar** uris = gtk_selection_data_get_uris(data);
  // The paths are copies, so the URI array can be freed straight after this.
  std::vector<std::string> paths = drag_and_drop_plugin::localPaths(uris);
  g_strfreev(uris);
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (paths.empty()) return;
  ui_engine_view_get_messenger(UI_ENGINE_VIEW(view))
      .application()
      .invoke(
          "drag_and_drop",
          {"onDrop", MethodArguments::Builder().add("paths", Variant::fromStrings(paths)).build()});
}

}  // namespace

void drag_and_drop_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  g_return_if_fail(view != nullptr);
  ui_engine_plugin_registrar_get_messenger(registrar).platform().setHandler(
      "clipboard",
      [view](const MethodCall& call, MethodResult result) { handleClipboard(view, call, result); });
  // No targets are given here; the next call adds the URI types, so drops of other kinds are not
  // accepted.
  gtk_drag_dest_set(view, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_dest_add_uri_targets(view);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(onDragDataReceived), nullptr);
}
