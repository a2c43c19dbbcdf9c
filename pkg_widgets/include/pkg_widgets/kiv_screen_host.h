#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "pkg_state_management/kiv_build_context.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_state_management/kiv_provider.h"

// Hosts a screen tree in a GTK window: the frame clock of the anchor's window
// drives the tree's frames (rebuilds in its update phase, post-frame
// callbacks after it has painted), and the tree's root position is attached
// to the anchor so that parts built below it find their providers.
class KivScreenHost {
 public:
  explicit KivScreenHost(Gtk::Widget& anchor);
  ~KivScreenHost();
  KivScreenHost(const KivScreenHost&) = delete;
  KivScreenHost& operator=(const KivScreenHost&) = delete;

  KivBuildContext& root() { return *root_; }
  KivFrameScheduler& scheduler() { return scheduler_; }

  // Attaches a tree position to a widget (replacing an earlier one); the
  // position must outlive the attachment or be detached by a later call.
  static void attach(Gtk::Widget& widget, KivBuildContext& position);
  // Removes the position attached to `widget`, if any.
  static void detach(Gtk::Widget& widget);
  // The position attached nearest at or above `widget`, or null. Above a
  // dialog is the window it is transient for.
  static KivBuildContext* positionOf(const Gtk::Widget& widget);

 private:
  void requestFrame();
  void connectClock();
  void disconnectClock();

  Gtk::Widget& anchor_;
  KivFrameScheduler scheduler_;
  std::shared_ptr<KivBuildContext> root_;
  GdkFrameClock* clock_ = nullptr;
  gulong updateHandler_ = 0;
  gulong afterPaintHandler_ = 0;
  sigc::connection realized_;
  sigc::connection unrealized_;
};

// Removes the tick callback `id` (when not zero) of `widget` and sets it to
// zero. A widget whose GTK object went first, destroyed with its parent,
// took its callbacks with it: nothing is left to remove.
void kivRemoveTickCallback(Gtk::Widget& widget, guint& id);

// Runs `work` once in the widget's next frame, however often it is asked
// before then (a part that follows a model never rebuilds inside the
// model's notification). Nothing runs after this object is gone.
class KivNextFrame {
 public:
  KivNextFrame(Gtk::Widget& widget, std::function<void()> work)
      : widget_(widget), work_(std::move(work)) {}
  ~KivNextFrame();
  KivNextFrame(const KivNextFrame&) = delete;
  KivNextFrame& operator=(const KivNextFrame&) = delete;
  void request();

 private:
  Gtk::Widget& widget_;
  std::function<void()> work_;
  guint tick_ = 0;
};

// The place on screen of a part that is rebuilt: each product replaces the
// one shown before (a consumer's `show`).
class KivWidgetSlot : public Gtk::Box {
 public:
  KivWidgetSlot();
  // Shows `product` (a managed widget) instead of the current one.
  void showProduct(Gtk::Widget* product);
  Gtk::Widget* product() const { return product_; }

 private:
  Gtk::Widget* product_ = nullptr;
};

// The value of type T provided above `widget` in the screen tree it is shown
// in, or null (also for a widget outside any tree).
template <class T>
T* kivAmbient(const Gtk::Widget& widget) {
  KivBuildContext* position = KivScreenHost::positionOf(widget);
  return position != nullptr ? KivProvider<T>::maybeOf(*position) : nullptr;
}
