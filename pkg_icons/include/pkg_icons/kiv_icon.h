#pragma once

#include <gtkmm/drawingarea.h>

#include <optional>

#include "pkg_icons/kiv_icons.h"

// The ambient icon style of a part of the screen: icons below the widget it
// is attached to take its size and colour when they are given none.
struct KivIconTheme {
  std::optional<int> size = {};
  std::optional<Gdk::RGBA> color = {};

  // Attaches the style to `widget` (replacing an earlier one) and redraws the
  // icons below it.
  static void attach(Gtk::Widget& widget, const KivIconTheme& theme);
  // The style of the nearest widget at or above `widget` that carries one.
  static std::optional<KivIconTheme> of(const Gtk::Widget& widget);
};

inline constexpr int kKivDefaultIconSize = 24;

// A square drawing area showing one drawing or glyph. Its size is the given
// one, else the ambient icon theme's, else 24; its colour the given one, else
// the ambient icon theme's, else the foreground colour of the screen's theme.
class KivIconView : public Gtk::DrawingArea {
 public:
  int resolvedSize() const;
  Gdk::RGBA resolvedColor() const;

 protected:
  KivIconView(std::optional<Gdk::RGBA> color, std::optional<int> size);
  virtual void paint(const Cairo::RefPtr<Cairo::Context>& context, double size,
                     const Gdk::RGBA& color) const = 0;

 private:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;

  std::optional<Gdk::RGBA> color_;
  std::optional<int> size_;
};

// An icon of the kit: the member's Lucide drawing where it has one, else its
// glyph.
class KivIcon : public KivIconView {
 public:
  explicit KivIcon(KivIcons icon, std::optional<Gdk::RGBA> color = std::nullopt,
                   std::optional<int> size = std::nullopt);
  KivIcons icon() const { return icon_; }
  // The glyph of the member (every member has one).
  static const KivIconGlyph& iconData(KivIcons icon) { return kivIconData(icon); }

 private:
  void paint(const Cairo::RefPtr<Cairo::Context>& context, double size,
             const Gdk::RGBA& color) const override;
  KivIcons icon_;
};

// A Lucide drawing with its strokes thinned.
class KivSvgIcon : public KivIconView {
 public:
  KivSvgIcon(const KivLucideIconsSvg& svg, std::optional<Gdk::RGBA> color, int size);

 private:
  void paint(const Cairo::RefPtr<Cairo::Context>& context, double size,
             const Gdk::RGBA& color) const override;
  KivLucideIconsSvg svg_;
};
