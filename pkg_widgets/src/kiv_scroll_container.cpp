/*
 * Wraps content in a scrolled view with a button, faded in over the corner, that scrolls back to
 * the top. Each change of the vertical position goes to onScrolled, which asks the prompt's state
 * machine whether the button should show. Pressing it starts a tick callback that moves the view,
 * and while animation_ is non-zero those moves don't count as the user's scrolling. A separate
 * behaviour lets a pointer drag the content.
 */
#include "pkg_widgets/kiv_scroll_container.h"

#include <gdkmm/frameclock.h>
#include <gtkmm/adjustment.h>

#include <cmath>

#include "pkg_icons/kiv_icon.h"
#include "pkg_widgets/kiv_accessible_name.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/pkg_widgets_text.h"

namespace {

// Distance in one direction, without turning back, that must be exceeded before the prompt
// changes.
constexpr double kTrigger = 200;
constexpr double kFarFromTop = 500;
constexpr double kNearTop = 200;
constexpr gint64 kAnimationMicroseconds = 500000;

// The standard fast-out-slow-in easing, cubic (0.4, 0, 0.2, 1), at t.
double fastOutSlowIn(double t) {
  // The curve gives x and y in terms of u, so u is found by halving the interval until x(u) meets
  // t; this works because x rises with u. For t = 0.5, u is about 0.69 and the result about 0.78.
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

bool KivCustomScrollBehavior::dragsScroll(GdkInputSource source) {
  return source == GDK_SOURCE_TOUCHSCREEN || source == GDK_SOURCE_MOUSE ||
         source == GDK_SOURCE_TOUCHPAD;
}

KivCustomScrollBehavior::KivCustomScrollBehavior(Gtk::ScrolledWindow& view) : view_(view) {
  view_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  drag_ = gtk_gesture_drag_new(GTK_WIDGET(view_.gobj()));
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag_), GDK_BUTTON_PRIMARY);
  // Touch screens scroll by GTK's own kinetic scrolling.
  gtk_gesture_single_set_touch_only(GTK_GESTURE_SINGLE(drag_), FALSE);
  // In the bubble phase, the widgets inside the view get the press before this gesture does.
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(drag_), GTK_PHASE_BUBBLE);
  g_signal_connect(
      drag_, "drag-begin", G_CALLBACK(+[](GtkGestureDrag* gesture, double, double, gpointer data) {
        auto* self = static_cast<KivCustomScrollBehavior*>(data);
        GdkDevice* device = gtk_gesture_get_device(GTK_GESTURE(gesture));
        GdkEventSequence* sequence =
            gtk_gesture_single_get_current_sequence(GTK_GESTURE_SINGLE(gesture));
        const GdkEvent* event = gtk_gesture_get_last_event(GTK_GESTURE(gesture), sequence);
        GdkDevice* source = event != nullptr ? gdk_event_get_source_device(event) : device;
        // The event's source device tells the real hardware; the gesture's device is the fallback.
        // Touchscreens pass dragsScroll but are turned away here, so the two kinds of scrolling
        // don't both move the view.
        if (source == nullptr || !dragsScroll(gdk_device_get_source(source)) ||
            gdk_device_get_source(source) == GDK_SOURCE_TOUCHSCREEN) {
          gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_DENIED);
          return;
        }
        // Updates report the total offset since the press, so the starting values are kept and
        // each update subtracts from them.
        self->startX_ = self->view_.get_hadjustment()->get_value();
        self->startY_ = self->view_.get_vadjustment()->get_value();
        self->scrolling_ = false;
      }),
      this);
  g_signal_connect(drag_, "drag-update",
                   G_CALLBACK(+[](GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
                     auto* self = static_cast<KivCustomScrollBehavior*>(data);
                     // A click that wobbles a pixel or two stays a click.
                     if (!self->scrolling_ && std::hypot(dx, dy) < 4) return;
                     if (!self->scrolling_) {
                       self->scrolling_ = true;
                       // Claiming takes the press away from other gestures, so it waits until the
                       // pointer has moved 4 pixels.
                       gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
                     }
                     // The content follows the pointer.
                     self->view_.get_hadjustment()->set_value(self->startX_ - dx);
                     // A drag 30 pixels up from 100 gives 130. The adjustment clamps values beyond
                     // its range.
                     self->view_.get_vadjustment()->set_value(self->startY_ - dy);
                   }),
                   this);
}

KivCustomScrollBehavior::~KivCustomScrollBehavior() {
  // The handlers hold a bare pointer to this object and must go even if someone else still keeps
  // the gesture alive.
  g_signal_handlers_disconnect_by_data(drag_, this);
  g_object_unref(drag_);
}

// Adds up movement per direction; turning round resets the other sum. From 1000, moves to 850 and
// 700 bring towardsTop_ to 150, then 300: over 200 and still beyond 500, so the prompt shows.
// Going on below 200 hides it, as does moving over 200 towards the end. Otherwise the last answer
// stands.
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

// Restarts the count from this position, so earlier movement can't bring the prompt straight back.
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
    // A second press replaces the running animation; otherwise two callbacks would set the
    // position in turn.
    kivRemoveTickCallback(view_, animation_);
    animation_ = view_.add_tick_callback(
        [this, from, start](const Glib::RefPtr<Gdk::FrameClock>& clock) mutable {
          // Time counts from the first frame drawn, not from the click, so a late frame doesn't
          // skip the beginning.
          if (start < 0) start = clock->get_frame_time();
          const double t =
              std::min(1.0, double(clock->get_frame_time() - start) / kAnimationMicroseconds);
          // From 1000, the halfway point at 250 ms gives roughly 225.
          view_.get_vadjustment()->set_value(from * (1 - fastOutSlowIn(t)));
          if (t < 1) return true;
          // Cleared after the last set_value, so onScrolled still treats that change as part of
          // the animation.
          animation_ = 0;
          return false;
        });
  });
  revealer_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  revealer_.set_transition_duration(500);
  revealer_.add(promptButton_);
  kivFollowAccessibleName(revealer_, promptButton_);
  revealer_.set_halign(Gtk::ALIGN_END);
  revealer_.set_valign(Gtk::ALIGN_END);
  revealer_.set_margin_end(24);
  revealer_.set_margin_bottom(12);
  add_overlay(revealer_);
  view_.get_vadjustment()->signal_value_changed().connect([this] { onScrolled(); });
}

KivScrollContainer::~KivScrollContainer() {
  // The callback captures this object, so it must not outlive it.
  kivRemoveTickCallback(view_, animation_);
}

void KivScrollContainer::setChild(Gtk::Widget& child) {
  // A scrolled window holds one child, so the old one leaves first.
  if (view_.get_child() != nullptr) view_.remove();
  view_.add(child);
}

void KivScrollContainer::doScrollToBottom() {
  // The sizes are read when the timer fires, so content laid out in those 50 ms counts. With an
  // upper bound of 2000 and a page of 600, the view goes to 1400.
  jump_ = timers_.start(std::chrono::milliseconds(50), [this] {
    auto adjustment = view_.get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  });
}

void KivScrollContainer::onScrolled() {
  const double position = view_.get_vadjustment()->get_value();
  // While the view animates back to the top, the prompt stays hidden.
  if (animation_ != 0) {
    // Keeping the sums at zero matters: an animation from 1000 would otherwise pass 200 pixels
    // upwards while beyond 500 and show the prompt again.
    prompt_.hide(position);
    return;
  }
  revealer_.set_reveal_child(prompt_.scrolledTo(position));
}
