#pragma once

#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>

#include "pkg_rate_limit/kiv_timers.h"

// When the scroll-to-top prompt shows: it appears once the operator has
// scrolled back towards the top by more than 200 pixels while more than 500
// from the top, and goes once they scroll towards the end by more than 200
// or come within 200 of the top.
class KivScrollTopPrompt {
 public:
  // Takes the view's new distance from the top; returns whether the prompt
  // shows.
  bool scrolledTo(double position);
  bool shown() const { return shown_; }
  // Hides it and starts counting afresh from `position` (the view moves by
  // itself, not by the operator).
  void hide(double position);

 private:
  double last_ = 0;
  double towardsTop_ = 0;
  double towardsEnd_ = 0;
  bool shown_ = false;
};

// The application's scroll behaviour for a scroll view: besides the wheel and
// the scrollbar, a drag with the mouse or on the trackpad scrolls it, as a
// finger does on a touch screen (which GTK handles itself). A stylus does
// not drag-scroll. A drag that a part inside takes for itself (a button's
// press, a selection in a text) stays that part's.
class KivCustomScrollBehavior {
 public:
  explicit KivCustomScrollBehavior(Gtk::ScrolledWindow& view);
  ~KivCustomScrollBehavior();
  KivCustomScrollBehavior(const KivCustomScrollBehavior&) = delete;
  KivCustomScrollBehavior& operator=(const KivCustomScrollBehavior&) = delete;

  // The pointer kinds that drag-scroll.
  static bool dragsScroll(GdkInputSource source);

 private:
  Gtk::ScrolledWindow& view_;
  GtkGesture* drag_ = nullptr;
  double startX_ = 0;
  double startY_ = 0;
  bool scrolling_ = false;
};

// A vertical scroll view whose scrollbar always shows, with a prompt that
// takes the operator back to the top.
class KivScrollContainer : public Gtk::Overlay {
 public:
  explicit KivScrollContainer(KivTimers& timers);
  ~KivScrollContainer() override;

  // The content: replaces the earlier one.
  void setChild(Gtk::Widget& child);
  // 50 ms from now, jumps to the end of the content that exists then.
  void doScrollToBottom();
  Gtk::ScrolledWindow& view() { return view_; }
  bool promptShown() const { return prompt_.shown(); }
  Gtk::Button& promptButton() { return promptButton_; }

 private:
  void onScrolled();
  KivTimers& timers_;
  Gtk::ScrolledWindow view_;
  Gtk::Revealer revealer_;
  Gtk::Button promptButton_;
  KivScrollTopPrompt prompt_;
  std::unique_ptr<KivTimer> jump_;
  guint animation_ = 0;
  KivCustomScrollBehavior behaviour_{view_};
};
