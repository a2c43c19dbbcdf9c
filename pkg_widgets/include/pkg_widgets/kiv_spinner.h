#pragma once

#include <gtkmm/drawingarea.h>

#include <chrono>

#include "pkg_icons/kiv_icons.h"
#include "pkg_themes/kiv_color.h"

// An icon that keeps turning clockwise, one turn per `duration`, while it is
// on screen. The icon is fixed when the spinner is made.
class KivSpinner : public Gtk::DrawingArea {
 public:
  KivSpinner(KivIcons icon, std::chrono::milliseconds duration, int size, KivColor color);
  ~KivSpinner() override;
  // The turn shown, from 0 to 1.
  double turn() const { return turn_; }
  KivColor color() const { return color_; }

 private:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override;
  const KivIcons icon_;
  const std::chrono::milliseconds duration_;
  const int size_;
  const KivColor color_;
  double turn_ = 0;
  gint64 started_ = -1;
  guint tick_ = 0;
};

// The spinner over the runner page while a job runs: the gear, one turn per
// 3.6 seconds, in the theme's primary colour.
class KivProcessingAnimation : public KivSpinner {
 public:
  explicit KivProcessingAnimation(KivColor primary, int size = 100)
      : KivSpinner(KivIcons::gear, std::chrono::milliseconds(3600), size, primary) {}
};

// The looping picture of the empty page shown while the application starts:
// blocks that fall and stack, in black at 12 % opacity.
class KivTetrisAnimation : public Gtk::DrawingArea {
 public:
  KivTetrisAnimation();
  ~KivTetrisAnimation() override;
  // How far the loop has run, from 0 to 1.
  double phase() const { return phase_; }

 private:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override;
  double phase_ = 0;
  gint64 started_ = -1;
  guint tick_ = 0;
};
