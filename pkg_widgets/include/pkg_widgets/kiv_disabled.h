#pragma once

#include <gtkmm/eventbox.h>

// Dims a part of the screen to half opacity and makes it insensitive (no
// pointer or key input, unavailable to assistive technology) while
// disabled. A part inside one that is already dimmed is not dimmed again
// (the content shows at 0.5, never 0.25), but still blocks input.
class KivDisabled : public Gtk::EventBox {
 public:
  explicit KivDisabled(bool disabled = false);
  void setDisabled(bool disabled);
  bool disabled() const { return disabled_; }
  // Whether this part applies the dimming itself.
  bool dims() const { return dims_; }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;

 private:
  void apply();
  bool dimmedAbove() const;

  bool disabled_;
  bool dims_ = false;
};
