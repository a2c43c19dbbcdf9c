/*
 * Implements the widget that shows an application inside a GTK window. Creating a view queues an
 * idle callback, which loads the application library and calls its entry point with the view and
 * the project's arguments; an exception thrown on that path is shown as a label in the view. The
 * application puts its screen in place through the root widget setter, whose first use queues the
 * one first-frame signal. The view is also the plug-in registry: it makes registrars that refer
 * back to it and lead to its messenger. Both idle callbacks hold a bare pointer to the view, so
 * dispose removes them.
 */
#include <exception>
#include <memory>
#include <string>

#include "plugin_registrar_private.h"
#include "ui_engine/application_library.h"
#include "ui_engine/ui_engine.h"

// Owns a reference to project and the two C++ objects, kept as raw pointers because GObject
// allocates the instance as zeroed memory and runs no C++ constructors. The source ids are 0 when
// nothing is queued.
struct _UiEngineView {
  GtkBin parent_instance;
  UiEngineProject* project;
  GdkRGBA background;
  ui_engine::Messenger* messenger;
  ui_engine::ApplicationLibrary* library;
  guint start_source;
  guint first_frame_source;
  gboolean first_frame_scheduled;
};

enum { SIGNAL_FIRST_FRAME, SIGNAL_COUNT };
static guint view_signals[SIGNAL_COUNT];

static void ui_engine_view_registry_init(UiEnginePluginRegistryInterface* iface);

G_DEFINE_TYPE_WITH_CODE(UiEngineView, ui_engine_view, GTK_TYPE_BIN,
                        G_IMPLEMENT_INTERFACE(UI_ENGINE_TYPE_PLUGIN_REGISTRY,
                                              ui_engine_view_registry_init))

static UiEnginePluginRegistrar* ui_engine_view_get_registrar_for_plugin(
    UiEnginePluginRegistry* registry, const gchar* name) {
  // Makes a new registrar for each call, even for a name asked for before; the caller owns it.
  return ui_engine_plugin_registrar_new(UI_ENGINE_VIEW(registry), name);
}

static void ui_engine_view_registry_init(UiEnginePluginRegistryInterface* iface) {
  iface->get_registrar_for_plugin = ui_engine_view_get_registrar_for_plugin;
}

static gboolean emit_first_frame(gpointer data) {
  UiEngineView* self = UI_ENGINE_VIEW(data);
  // The source ends with this call, so its id is forgotten first; dispose would otherwise try to
  // remove a source that no longer exists.
  self->first_frame_source = 0;
  g_signal_emit(self, view_signals[SIGNAL_FIRST_FRAME], 0);
  return G_SOURCE_REMOVE;
}

void ui_engine_view_set_root_widget(UiEngineView* view, GtkWidget* widget) {
  g_return_if_fail(UI_ENGINE_IS_VIEW(view));
  g_return_if_fail(GTK_IS_WIDGET(widget));
  GtkWidget* current = gtk_bin_get_child(GTK_BIN(view));
  // A GtkBin holds a single child, so the old one has to go before the new one is added.
  if (current) gtk_container_remove(GTK_CONTAINER(view), current);
  gtk_container_add(GTK_CONTAINER(view), widget);
  gtk_widget_show(widget);
  // A hidden window never draws, so the first frame is the first screen put
  // in place, reported once the main loop is back.
  if (!view->first_frame_scheduled) {
    // Never reset, so later screens emit nothing; a failure message counts as the first screen if
    // none came before.
    view->first_frame_scheduled = TRUE;
    view->first_frame_source = g_idle_add(emit_first_frame, view);
  }
}

// Shows why the application could not run, in place of its screens, in the
// desktop's own theme: light or dark as the system is.
static void show_failure(UiEngineView* self, const std::string& message) {
  g_warning("%s", message.c_str());
  GtkWidget* label = gtk_label_new(message.c_str());
  gtk_style_context_add_class(gtk_widget_get_style_context(label), GTK_STYLE_CLASS_BACKGROUND);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  // The message opens unselected: GTK would select a selectable label's
  // whole text as it takes the focus, drawing it in the selection colours.
  g_signal_connect_after(label, "grab-focus", G_CALLBACK(+[](GtkWidget* focused) {
                           // Has to run after the default handler, which does the selecting. The
                           // region from 0 to 0 is an empty selection.
                           gtk_label_select_region(GTK_LABEL(focused), 0, 0);
                         }),
                         nullptr);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  ui_engine_view_set_root_widget(self, label);
}

static gboolean start_application(gpointer data) {
  UiEngineView* self = UI_ENGINE_VIEW(data);
  self->start_source = 0;
  UiEngineApplicationMain entry = nullptr;
  std::string path;
  try {
    path = ui_engine::ApplicationLibrary::defaultPath();
    // If this throws, library stays null and finalize has nothing to delete.
    self->library = new ui_engine::ApplicationLibrary(path);
    entry = self->library->entry();
  } catch (const std::exception& error) {
    show_failure(self, error.what());
    return G_SOURCE_REMOVE;
  }
  try {
    entry(self, ui_engine_project_get_entrypoint_arguments(self->project));
  } catch (const std::exception& error) {
    // A screen that the entry point had already set is replaced by this message.
    show_failure(self, "The application library " + path + " failed to start\n" + error.what());
  } catch (...) {
    show_failure(self, "The application library " + path + " failed to start");
  }
  return G_SOURCE_REMOVE;
}

static gboolean ui_engine_view_draw(GtkWidget* widget, cairo_t* cr) {
  UiEngineView* self = UI_ENGINE_VIEW(widget);
  // Painted before the parent class draws the child, so the colour shows only where the child
  // leaves it uncovered.
  gdk_cairo_set_source_rgba(cr, &self->background);
  cairo_paint(cr);
  return GTK_WIDGET_CLASS(ui_engine_view_parent_class)->draw(widget, cr);
}

static void ui_engine_view_get_preferred_width(GtkWidget* widget, gint* minimum, gint* natural) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  *minimum = *natural = 0;
  // Without a visible child the view asks for no space at all.
  if (child && gtk_widget_get_visible(child)) {
    gtk_widget_get_preferred_width(child, minimum, natural);
  }
}

static void ui_engine_view_get_preferred_height(GtkWidget* widget, gint* minimum, gint* natural) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  *minimum = *natural = 0;
  if (child && gtk_widget_get_visible(child)) {
    gtk_widget_get_preferred_height(child, minimum, natural);
  }
}

static void ui_engine_view_size_allocate(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  if (child && gtk_widget_get_visible(child)) gtk_widget_size_allocate(child, allocation);
}

static void ui_engine_view_dispose(GObject* object) {
  UiEngineView* self = UI_ENGINE_VIEW(object);
  // Dispose can run more than once; these calls zero what they release, so a second run finds
  // nothing to do. The sources go before the project, which start_application reads.
  g_clear_handle_id(&self->start_source, g_source_remove);
  g_clear_handle_id(&self->first_frame_source, g_source_remove);
  g_clear_object(&self->project);
  G_OBJECT_CLASS(ui_engine_view_parent_class)->dispose(object);
}

static void ui_engine_view_finalize(GObject* object) {
  UiEngineView* self = UI_ENGINE_VIEW(object);
  // The messenger goes first, so that the library object is still there while it is torn down.
  delete self->messenger;
  delete self->library;
  G_OBJECT_CLASS(ui_engine_view_parent_class)->finalize(object);
}

static void ui_engine_view_class_init(UiEngineViewClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  object_class->dispose = ui_engine_view_dispose;
  object_class->finalize = ui_engine_view_finalize;
  GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(klass);
  widget_class->draw = ui_engine_view_draw;
  widget_class->get_preferred_width = ui_engine_view_get_preferred_width;
  widget_class->get_preferred_height = ui_engine_view_get_preferred_height;
  widget_class->size_allocate = ui_engine_view_size_allocate;
  view_signals[SIGNAL_FIRST_FRAME] =
      g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   nullptr, G_TYPE_NONE, 0);
}

static void ui_engine_view_init(UiEngineView* self) {
  self->background = GdkRGBA{0.0, 0.0, 0.0, 1.0};
  // Made here rather than when the application starts, so that plug-ins can reach it before then.
  self->messenger = new ui_engine::Messenger();
}

UiEngineView* ui_engine_view_new(UiEngineProject* project) {
  g_return_val_if_fail(UI_ENGINE_IS_PROJECT(project), nullptr);
  auto* self = UI_ENGINE_VIEW(g_object_new(UI_ENGINE_TYPE_VIEW, nullptr));
  self->project = UI_ENGINE_PROJECT(g_object_ref(project));
  // Runs once the caller has finished setting the view up and registered its
  // plug-ins: the main loop turns only after that.
  self->start_source = g_idle_add(start_application, self);
  return self;
}

void ui_engine_view_set_background_color(UiEngineView* view, const GdkRGBA* color) {
  g_return_if_fail(UI_ENGINE_IS_VIEW(view));
  g_return_if_fail(color != nullptr);
  view->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

ui_engine::Messenger& ui_engine_view_get_messenger(UiEngineView* view) {
  return *view->messenger;
}
