#include "pkg_widgets/kiv_disabled.h"

KivDisabled::KivDisabled(bool disabled) : disabled_(disabled) {
  set_visible_window(false);
  // Pointer events stop here while disabled; the child never sees them.
  auto swallow = [this](GdkEvent*) { return disabled_; };
  signal_event().connect(swallow, false);
  apply();
}

void KivDisabled::setDisabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  apply();
}

bool KivDisabled::dimmedAbove() const {
  for (const Gtk::Widget* at = get_parent(); at != nullptr; at = at->get_parent()) {
    if (const auto* outer = dynamic_cast<const KivDisabled*>(at); outer != nullptr && outer->dims())
      return true;
  }
  return false;
}

void KivDisabled::apply() {
  dims_ = disabled_ && !dimmedAbove();
  set_opacity(dims_ ? 0.5 : 1.0);
  set_above_child(disabled_);
  // Out of reach of the keyboard and shown as unavailable to assistive
  // technology too.
  set_sensitive(!disabled_);
  // Parts below may now need to dim themselves, or stop doing so.
  forall([](Gtk::Widget& child) {
    std::function<void(Gtk::Widget&)> visit = [&visit](Gtk::Widget& widget) {
      if (auto* inner = dynamic_cast<KivDisabled*>(&widget))
        inner->apply();
      else if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        container->forall(visit);
    };
    visit(child);
  });
}

void KivDisabled::on_hierarchy_changed(Gtk::Widget*) {
  apply();
}
