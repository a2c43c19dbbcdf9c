/*
 * Sizes, colours and draws the icon widgets. Size and colour are looked up afresh at each layout
 * or draw: the icon's own value first, then the nearest attached style, then a default. No
 * resolved value is cached, so after a style change `attach` only has to request a new layout and
 * redraw of the icons below. The subclasses decide just what is painted into the square.
 */
#include "pkg_icons/kiv_icon.h"

#include <gtkmm/container.h>

#include "pkg_icons/kiv_icon_drawing.h"

namespace {

constexpr char kThemeKey[] = "kiv-icon-theme";

void redrawIcons(Gtk::Widget& widget) {
  if (auto* icon = dynamic_cast<KivIconView*>(&widget)) {
    icon->queue_resize();
    icon->queue_draw();
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    // `forall` also visits a container's internal children, which `foreach` would pass over.
    container->forall([](Gtk::Widget& child) { redrawIcons(child); });
  }
}

}  // namespace

void KivIconTheme::attach(Gtk::Widget& widget, const KivIconTheme& theme) {
  // The widget owns this copy: GObject runs the deleter when the key is set again or the widget is
  // finalized.
  g_object_set_data_full(G_OBJECT(widget.gobj()), kThemeKey, new KivIconTheme(theme),
                         [](gpointer data) { delete static_cast<KivIconTheme*>(data); });
  redrawIcons(widget);
}

std::optional<KivIconTheme> KivIconTheme::of(const Gtk::Widget& widget) {
  for (GtkWidget* at = const_cast<GtkWidget*>(widget.gobj()); at != nullptr;
       at = gtk_widget_get_parent(at)) {
    // The nearest style wins as a whole. If it sets only size 16 and one further up sets only a
    // colour, the icon is 16 pixels in the foreground colour.
    if (auto* theme = static_cast<KivIconTheme*>(g_object_get_data(G_OBJECT(at), kThemeKey)))
      return *theme;
  }
  return std::nullopt;
}

KivIconView::KivIconView(std::optional<Gdk::RGBA> color, std::optional<int> size)
    : color_(color), size_(size) {
  // Drawn on its parent's window: an icon made inside a shown button must
  // not lay a window of its own over the button's and take its clicks.
  set_has_window(false);
  get_style_context()->add_class("kiv-icon");
}

int KivIconView::resolvedSize() const {
  if (size_) return *size_;
  if (auto theme = KivIconTheme::of(*this); theme && theme->size) return *theme->size;
  return kKivDefaultIconSize;
}

Gdk::RGBA KivIconView::resolvedColor() const {
  if (color_) return *color_;
  if (auto theme = KivIconTheme::of(*this); theme && theme->color) return *theme->color;
  return get_style_context()->get_color(get_state_flags());
}

bool KivIconView::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  // In a room 31 pixels wide a 24 pixel icon starts at (31 - 24) / 2 = 3; integer division keeps
  // the offset on whole pixels.
  const int size = resolvedSize();
  // Centred in whatever room the layout gives.
  context->translate((get_allocated_width() - size) / 2, (get_allocated_height() - size) / 2);
  paint(context, size, resolvedColor());
  return true;
}

void KivIconView::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = resolvedSize();
}

void KivIconView::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = resolvedSize();
}

// Placed under another window, the icon may find another style above it, so its size must be asked
// for again.
void KivIconView::on_hierarchy_changed(Gtk::Widget*) {
  queue_resize();
}

KivIcon::KivIcon(KivIcons icon, std::optional<Gdk::RGBA> color, std::optional<int> size)
    : KivIconView(color, size), icon_(icon) {}

void KivIcon::paint(const Cairo::RefPtr<Cairo::Context>& context, double size,
                    const Gdk::RGBA& color) const {
  kivPaintIcon(context, icon_, size, color);
}

KivSvgIcon::KivSvgIcon(const KivLucideIconsSvg& svg, std::optional<Gdk::RGBA> color, int size)
    : KivIconView(color, size), svg_(svg) {}

void KivSvgIcon::paint(const Cairo::RefPtr<Cairo::Context>& context, double size,
                       const Gdk::RGBA& color) const {
  kivPaintSvg(context, kivThinStrokes(svg_.svg), size, color);
}
