/*
 * Runs the shell as a GTK application that passes its command line to the UI engine and shows its
 * window once the engine reports a first frame. The command-line handler stores the arguments,
 * registers the application and then activates it, in that order, because activation reads the
 * stored arguments. Activation builds a hidden window with the view inside, realizes the view and
 * registers the plug-ins.
 */
#include "my_application.h"

#include "plugin_registrant.h"
#include "ui_engine/ui_engine.h"

struct _MyApplication {
  GtkApplication parent_instance;
  // Owned null-terminated copy of the arguments; null until the command line has been handled.
  char** entrypoint_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

static void first_frame_cb(MyApplication*, UiEngineView* view) {
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));
  gtk_window_set_title(window, "ferrowin");
  gtk_window_set_default_size(window, 1280, 720);

  g_autoptr(UiEngineProject) project = ui_engine_project_new();
  ui_engine_project_set_alternative_renderer(project, FALSE);
  ui_engine_project_set_entrypoint_arguments(project, self->entrypoint_arguments);

  UiEngineView* view = ui_engine_view_new(project);
  GdkRGBA background_color;
  gdk_rgba_parse(&background_color, "#000000");
  ui_engine_view_set_background_color(view, &background_color);
  // The first-frame handler shows only the top-level window, so the view has to be made visible
  // itself.
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Swapping passes self first and the view second, as first_frame_cb expects. The handler is
  // connected before the view is realized so that it cannot miss the signal.
  g_signal_connect_data(view, "first-frame", G_CALLBACK(first_frame_cb), self, nullptr,
                        G_CONNECT_SWAPPED);
  // Realizing also realizes the parent window, giving the view its windowing resources while
  // nothing is on screen yet.
  gtk_widget_realize(GTK_WIDGET(view));

  register_plugins(UI_ENGINE_PLUGIN_REGISTRY(view));
}

static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // Everything after the program name goes to the application, unchanged.
  // (A program started with no argv at all has no program name either.)
  gchar** after_program_name = (*arguments)[0] ? *arguments + 1 : *arguments;
  // {"ferrowin", "-x"} is stored as {"-x"}, and {"ferrowin"} as an empty vector rather than null.
  self->entrypoint_arguments = g_strdupv(after_program_name);

  g_autoptr(GError) error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_log(nullptr, G_LOG_LEVEL_WARNING, "Failed to register: %s", error->message);
    *exit_status = 1;
    // TRUE tells GApplication that the command line is fully handled, so the run ends with the
    // exit status set above.
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;

  return TRUE;
}

static void my_application_startup(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  // Dispose can run more than once; clearing the pointer to null makes a second pass do nothing.
  g_clear_pointer(&self->entrypoint_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  // Replacing this handler bypasses GApplication's own option parsing, which is why "--help"
  // reaches the application as plain text.
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication*) {}

MyApplication* my_application_new() {
  g_set_prgname(APPLICATION_ID);
  // Non-unique means no hand-over to an instance already running: each start activates its own
  // window in its own process.
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", APPLICATION_ID,
                                     "flags", G_APPLICATION_NON_UNIQUE, nullptr));
}
