/*
 * Serves the "window_manager" channel by turning method calls into GTK calls on the window that
 * contains the engine's view. Registration installs the channel handler, which looks the window up
 * again for each call, and hooks the window's delete-event. Calls are answered at once, except
 * that waitUntilReadyToShow may be answered later from the realize signal. A close request becomes
 * an event for the application followed by an idle callback that destroys the window.
 */
#include "window_manager_plugin/window_manager_plugin.h"

#include <string>

#include "ui_engine/method_arguments.h"

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

constexpr const char* kChannel = "window_manager";
constexpr const char* kClosingKey = "window-manager-closing";

// For a view outside any window, GTK returns the topmost ancestor, possibly the view itself, so
// the result has to be tested before the cast; the answer is then null.
GtkWindow* windowOf(GtkWidget* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(view);
  return gtk_widget_is_toplevel(toplevel) && GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel)
                                                                     : nullptr;
}

// A window that is not yet realized has no GdkWindow, and each state then reads as false.
bool hasState(GtkWindow* window, GdkWindowState state) {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
  return gdkWindow && (gdk_window_get_state(gdkWindow) & state);
}

// Answers once the window is realized: from then on it can be shown.
void whenRealized(GtkWindow* window, MethodResult result) {
  if (gtk_widget_get_realized(GTK_WIDGET(window))) {
    result.success();
    return;
  }
  // The result must outlive this call, so a heap copy travels with the signal connection and is
  // deleted when the connection is released. If the window goes before it is realized, dropping
  // the last copy replies "no-reply". Should the window be realized a second time, the repeated
  // success is ignored, because a result answers only once.
  auto* pending = new MethodResult(result);
  g_signal_connect_data(
      window, "realize",
      G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<MethodResult*>(data)->success(); }),
      pending, [](gpointer data, GClosure*) { delete static_cast<MethodResult*>(data); },
      GConnectFlags(0));
}

void handle(GtkWidget* view, const MethodCall& call, MethodResult result) {
  GtkWindow* window = windowOf(view);
  if (!window) {
    result.error("no-window", "The view is not inside a window");
    return;
  }
  // The readers below throw when an argument is missing or mistyped; the exception leaves this
  // function and the channel replies "failed".
  MethodArguments arguments(call.arguments);
  const std::string& method = call.method;
  if (method == "ensureInitialized") {
    result.success();
  } else if (method == "waitUntilReadyToShow") {
    whenRealized(window, result);
  } else if (method == "setTitleBarStyle") {
    std::string style = arguments.string("titleBarStyle");
    if (style != "normal" && style != "hidden") {
      result.error("bad-arguments", "Unknown title-bar style: " + style);
      return;
    }
    gtk_window_set_decorated(window, style == "normal");
    gtk_window_set_deletable(window, arguments.boolean("windowButtonVisibility"));
    result.success();
  } else if (method == "isFullScreen") {
    result.success(Variant::fromBool(hasState(window, GDK_WINDOW_STATE_FULLSCREEN)));
  } else if (method == "setFullScreen") {
    if (arguments.boolean("isFullScreen")) {
      gtk_window_fullscreen(window);
    } else {
      gtk_window_unfullscreen(window);
    }
    result.success();
  } else if (method == "isMaximized") {
    result.success(Variant::fromBool(gtk_window_is_maximized(window)));
  } else if (method == "unmaximize") {
    gtk_window_unmaximize(window);
    result.success();
  } else if (method == "isMinimized") {
    result.success(Variant::fromBool(hasState(window, GDK_WINDOW_STATE_ICONIFIED)));
  } else if (method == "restore") {
    gtk_window_deiconify(window);
    result.success();
  } else if (method == "setMinimumSize") {
    // The conversion to int drops the fraction: a width of 1280.7 becomes 1280.
    gtk_widget_set_size_request(GTK_WIDGET(window), int(arguments.number("width")),
                                int(arguments.number("height")));
    result.success();
  } else if (method == "setSize") {
    gtk_window_resize(window, int(arguments.number("width")), int(arguments.number("height")));
    result.success();
  } else if (method == "setSkipTaskbar") {
    gtk_window_set_skip_taskbar_hint(window, arguments.boolean("isSkipTaskbar"));
    result.success();
  } else if (method == "setTitle") {
    gtk_window_set_title(window, arguments.string("title").c_str());
    result.success();
  } else if (method == "show") {
    gtk_widget_show(GTK_WIDGET(window));
    result.success();
  } else if (method == "focus") {
    gtk_window_present(window);
    // The view only holds the screens: the focus goes to their first control.
    if (gtk_window_get_focus(window) == nullptr) gtk_widget_child_focus(view, GTK_DIR_TAB_FORWARD);
    result.success();
  } else {
    result.error("not-implemented", "Unknown method " + method + " on channel " + kChannel);
  }
}

// The close request is delivered to the application, then the window is
// destroyed: the application hears of the close but cannot hold it back,
// however long it takes to answer. Channel calls run at default priority,
// before this idle callback.
gboolean onDeleteEvent(GtkWidget* window, GdkEvent*, gpointer view) {
  // TRUE keeps GTK from destroying the window itself. The mark stays set once a close has begun,
  // so a further request neither sends a second event nor queues a second destroy.
  if (g_object_get_data(G_OBJECT(window), kClosingKey)) return TRUE;
  g_object_set_data(G_OBJECT(window), kClosingKey, GINT_TO_POINTER(1));
  ui_engine::Messenger& messenger = ui_engine_view_get_messenger(UI_ENGINE_VIEW(view));
  messenger.application().invoke(
      kChannel,
      {"onEvent",
       MethodArguments::Builder().add("eventName", Variant::fromString("close")).build()});
  // The source owns a reference to the window, so the pointer stays valid even if something else
  // destroys the window first; g_object_unref releases it when the source is removed.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer window) {
        gtk_widget_destroy(GTK_WIDGET(window));
        return G_SOURCE_REMOVE;
      },
      g_object_ref(window), g_object_unref);
  return TRUE;
}

}  // namespace

void window_manager_plugin_register_with_registrar(UiEnginePluginRegistrar* registrar) {
  GtkWidget* view = ui_engine_plugin_registrar_get_view(registrar);
  g_return_if_fail(view != nullptr);
  // The lambda holds the view without a reference, relying on the messenger living no longer than
  // the view.
  ui_engine_plugin_registrar_get_messenger(registrar).platform().setHandler(
      kChannel,
      [view](const MethodCall& call, MethodResult result) { handle(view, call, result); });
  // The view must already be inside a window at this point. Otherwise the channel handler stays
  // installed, but close requests are not intercepted.
  GtkWindow* window = windowOf(view);
  g_return_if_fail(window != nullptr);
  // Connecting through the view object disconnects the handler when the view is finalized, so
  // onDeleteEvent is not called with a dangling view.
  g_signal_connect_object(window, "delete-event", G_CALLBACK(onDeleteEvent), view,
                          GConnectFlags(0));
}
