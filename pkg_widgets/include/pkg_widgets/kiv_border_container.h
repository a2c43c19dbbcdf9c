#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/frame.h>

#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_theme_data.h"
#include "pkg_widgets/kiv_disabled.h"
#include "pkg_widgets/kiv_theme_follower.h"

// The colours of a titled frame in a theme: its border and its title; the
// primary colour in a light theme, near-white greys in a dark one.
struct KivBorderContainerColors {
  KivColor border;
  KivColor title;
  bool operator==(const KivBorderContainerColors&) const = default;
};
KivBorderContainerColors kivBorderContainerColors(const KivThemeData* theme);

// A rounded, outlined frame with its title on the border, in the colours of
// the theme above it; dimmed and blocked while disabled.
class KivBorderContainer : public KivDisabled {
 public:
  KivBorderContainer();
  void setTitle(const std::string& title);
  Gtk::Frame& frame() { return frame_; }
  KivBorderContainerColors colors() const { return colors_; }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;

 private:
  void restyle();
  Gtk::Frame frame_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  KivBorderContainerColors colors_{};
  KivThemeFollower theme_{*this, [this] { restyle(); }};
};
