#include "pkg_widgets/kiv_scroll_container.h"

#include <gdkmm/frameclock.h>
#include <gtkmm/adjustment.h>

#include <cmath>

#include "pkg_icons/kiv_icon.h"
#include "pkg_widgets/pkg_widgets_text.h"

namespace {

constexpr double kTrigger = 200;
constexpr double kFarFromTop = 500;
constexpr double kNearTop = 200;
constexpr gint64 kAnimationMicroseconds = 500000;

// The standard fast-out-slow-in easing, cubic (0.4, 0, 0.2, 1), at t.
double fastOutSlowIn(double t) {
  double lo = 0;
  double hi = 1;
  for (int i = 0; i < 40; ++i) {
    const double u = (lo + hi) / 2;
    const double x = 3 * (1 - u) * (1 - u) * u * 0.4 + 3 * (1 - u) * u * u * 0.2 + u * u * u;
    (x < t ? lo : hi) = u;
  }
  const double u = (lo + hi) / 2;
  return 3 * (1 - u) * u * u + u * u * u;
}

}  // namespace

bool KivScrollTopPrompt::scrolledTo(double position) {
  const double moved = position - last_;
  last_ = position;
  if (moved < 0) {
    towardsTop_ += -moved;
    towardsEnd_ = 0;
  } else if (moved > 0) {
    towardsEnd_ += moved;
    towardsTop_ = 0;
  }
  if (position < kNearTop || towardsEnd_ > kTrigger) {
    shown_ = false;
  } else if (towardsTop_ > kTrigger && position > kFarFromTop) {
    shown_ = true;
  }
  return shown_;
}

void KivScrollTopPrompt::hide(double position) {
  shown_ = false;
  last_ = position;
  towardsTop_ = 0;
  towardsEnd_ = 0;
}

KivScrollContainer::KivScrollContainer(KivTimers& timers)
    : timers_(timers), languageFollower_(promptButton_, [this] {
        promptButton_.get_accessible()->set_name(
            PkgWidgetsText::load(kivAmbientLanguage(promptButton_)).scrollToTop());
      }) {
  view_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_ALWAYS);
  view_.set_overlay_scrolling(false);
  add(view_);
  auto* icon = Gtk::make_managed<KivIcon>(KivIcons::chevronsUp);
  promptButton_.add(*icon);
  promptButton_.get_style_context()->add_class("kiv-scroll-to-top");
  promptButton_.signal_clicked().connect([this] {
    prompt_.hide(view_.get_vadjustment()->get_value());
    revealer_.set_reveal_child(false);
    // Back to the top in 500 ms along the standard easing.
    auto adjustment = view_.get_vadjustment();
    const double from = adjustment->get_value();
    gint64 start = -1;
    if (animation_ != 0) view_.remove_tick_callback(animation_);
    animation_ = view_.add_tick_callback(
        [this, from, start](const Glib::RefPtr<Gdk::FrameClock>& clock) mutable {
          if (start < 0) start = clock->get_frame_time();
          const double t =
              std::min(1.0, double(clock->get_frame_time() - start) / kAnimationMicroseconds);
          view_.get_vadjustment()->set_value(from * (1 - fastOutSlowIn(t)));
          if (t < 1) return true;
          animation_ = 0;
          return false;
        });
  });
  revealer_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  revealer_.set_transition_duration(500);
  revealer_.add(promptButton_);
  revealer_.set_halign(Gtk::ALIGN_END);
  revealer_.set_valign(Gtk::ALIGN_END);
  revealer_.set_margin_end(24);
  revealer_.set_margin_bottom(12);
  add_overlay(revealer_);
  view_.get_vadjustment()->signal_value_changed().connect([this] { onScrolled(); });
}

KivScrollContainer::~KivScrollContainer() {
  if (animation_ != 0) view_.remove_tick_callback(animation_);
}

void KivScrollContainer::setChild(Gtk::Widget& child) {
  if (view_.get_child() != nullptr) view_.remove();
  view_.add(child);
}

void KivScrollContainer::doScrollToBottom() {
  jump_ = timers_.start(std::chrono::milliseconds(50), [this] {
    auto adjustment = view_.get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  });
}

void KivScrollContainer::onScrolled() {
  const double position = view_.get_vadjustment()->get_value();
  // While the view animates back to the top, the prompt stays hidden.
  if (animation_ != 0) {
    prompt_.hide(position);
    return;
  }
  revealer_.set_reveal_child(prompt_.scrolledTo(position));
}
