/*
 * Answers the "screen_info" channel from GDK's view of the monitors. Both methods build their
 * entries with describe, so a monitor looks the same in the list and as the current screen.
 * Nothing is cached: each call asks the display again, so changes to the monitors show up in the
 * next reply.
 */
#include "screen_info_plugin/screen_info_plugin.h"

#include "ui_engine/method_arguments.h"

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

Variant rectangle(const GdkRectangle& area) {
  return MethodArguments::Builder()
      .add("x", Variant::fromDouble(area.x))
      .add("y", Variant::fromDouble(area.y))
      .add("width", Variant::fromDouble(area.width))
      .add("height", Variant::fromDouble(area.height))
      .build();
}

Variant describe(GdkMonitor* monitor) {
  GdkRectangle frame, visible;
  // GDK gives both rectangles in application pixels, not device pixels: a monitor 3840 device
  // pixels wide at scale factor 2 reports a width of 1920.
  gdk_monitor_get_geometry(monitor, &frame);
  gdk_monitor_get_workarea(monitor, &visible);
  const char* model = gdk_monitor_get_model(monitor);
  // The model may be null, which is sent as an empty string so that "name" is present in every
  // entry.
  return MethodArguments::Builder()
      .add("name", Variant::fromString(model ? model : ""))
      .add("primary", Variant::fromBool(gdk_monitor_is_primary(monitor)))
      .add("frame", rectangle(frame))
      .add("visibleFrame", rectangle(visible))
      .add("scaleFactor", Variant::fromDouble(gdk_monitor_get_scale_factor(monitor)))
      .build();
}

GdkMonitor* currentMonitor(GdkDisplay* display, GtkWidget* view) {
  // The toplevel has no GdkWindow until it is realized, and only a GdkWindow can be placed on a
  // monitor.
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(view));
  if (window) return gdk_display_get_monitor_at_window(display, window);
  // Some displays name no primary monitor, hence the step to the first one. That is null too when
  // there are no monitors, which the caller must check.
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  return primary ? primary : gdk_display_get_monitor(display, 0);
}

void handle(GtkWidget* view, const MethodCall& call, MethodResult result) {
  GdkDisplay* display = gtk_widget_get_display(view);
  if (call.method == "getScreenList") {
    GVariantBuilder list;
    // With the full type given, the list can be closed even when empty, so a display without
    // monitors answers an empty aa{sv} and not an error.
    g_variant_builder_init(&list, G_VARIANT_TYPE("aa{sv}"));
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      // The builder takes its own reference, so the temporary Variant may go at the end of the
      // statement.
      g_variant_builder_add_value(&list, describe(gdk_display_get_monitor(display, i)).get());
    }
    result.success(Variant::take(g_variant_builder_end(&list)));
  } else if (call.method == "getCurrentScreen") {
    GdkMonitor* monitor = currentMonitor(display, view);
    // Reported as an error because describe needs a monitor to query.
    if (!monitor) {
      result.error("no-screen", "The display has no monitor");
      return;
    }
    result.success(describe(monitor));
  } else {
    result.error("not-implemented", "Unknown method " + call.method + " on channel screen_info");
  }
}

}  // namespace

void screen_info_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  g_return_if_fail(view != nullptr);
  ui_engine_plugin_registrar_get_messenger(registrar).platform().setHandler(
      "screen_info",
      [view](const MethodCall& call, MethodResult result) { handle(view, call, result); });
}
