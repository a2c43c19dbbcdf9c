#include "pkg_widgets/kiv_accessible_name.h"

#include <gtk/gtk.h>

#include <vector>

namespace {

void copyName(AtkObject* source, GParamSpec*, gpointer holder) {
  const char* name = atk_object_get_name(source);
  atk_object_set_name(ATK_OBJECT(holder), name != nullptr ? name : "");
}

}  // namespace

void kivFollowAccessibleName(Gtk::Widget& holder, Gtk::Widget& source) {
  AtkObject* from = gtk_widget_get_accessible(source.gobj());
  AtkObject* to = gtk_widget_get_accessible(holder.gobj());
  copyName(from, nullptr, to);
  // The toolkit tells no change of a name that was never set: an empty one
  // is set first, so that the source's first name is told too.
  const char* now = atk_object_get_name(from);
  if (from->name == nullptr && (now == nullptr || *now == '\0')) atk_object_set_name(from, "");
  g_signal_connect_object(from, "notify::accessible-name", G_CALLBACK(copyName), to,
                          GConnectFlags(0));
}

namespace {

// The children a container was given (not its own inner parts, such as a
// scrolled window's bars): those the accessible tree lists.
std::vector<GtkWidget*> childrenOf(GtkWidget* widget) {
  std::vector<GtkWidget*> children;
  if (!GTK_IS_CONTAINER(widget)) return children;
  gtk_container_foreach(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer found) {
        static_cast<std::vector<GtkWidget*>*>(found)->push_back(child);
      },
      &children);
  return children;
}

// Whether the visible `widget` is or holds a visible control that takes the
// focus; names the layout parts on the way.
bool nameLayoutParts(GtkWidget* widget, const std::string& name) {
  bool holds = false;
  for (GtkWidget* child : childrenOf(widget)) {
    if (gtk_widget_get_visible(child) && nameLayoutParts(child, name)) holds = true;
  }
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  const AtkRole role = atk_object_get_role(accessible);
  const char* own = atk_object_get_name(accessible);
  if (holds && (role == ATK_ROLE_FILLER || role == ATK_ROLE_PANEL) &&
      (own == nullptr || *own == '\0')) {
    atk_object_set_name(accessible, name.c_str());
  }
  return holds || gtk_widget_get_can_focus(widget);
}

}  // namespace

void kivNameLayoutParts(GtkWidget* root, const std::string& name) {
  for (GtkWidget* child : childrenOf(root)) {
    if (gtk_widget_get_visible(child)) nameLayoutParts(child, name);
  }
}

void kivDropHiddenParts(GtkWidget* root) {
  std::vector<GtkWidget*> hidden;
  std::vector<GtkWidget*> open{root};
  while (!open.empty()) {
    GtkWidget* widget = open.back();
    open.pop_back();
    for (GtkWidget* child : childrenOf(widget)) {
      (gtk_widget_get_visible(child) ? open : hidden).push_back(child);
    }
  }
  // The window's own code may still reach the parts: they are kept with it.
  constexpr const char* kKept = "kiv-dropped-parts";
  auto* kept = static_cast<std::vector<GtkWidget*>*>(g_object_get_data(G_OBJECT(root), kKept));
  if (kept == nullptr) {
    kept = new std::vector<GtkWidget*>();
    g_object_set_data_full(G_OBJECT(root), kKept, kept, [](gpointer data) {
      auto* parts = static_cast<std::vector<GtkWidget*>*>(data);
      for (GtkWidget* part : *parts) g_object_unref(part);
      delete parts;
    });
  }
  for (GtkWidget* part : hidden) {
    kept->push_back(GTK_WIDGET(g_object_ref(part)));
    gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(part)), part);
  }
}
