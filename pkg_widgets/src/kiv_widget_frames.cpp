/*
 * Lets a theme style sheet run its ticks on a widget's frame clock. The returned function hands
 * out an object that keeps the tick callback registered until the tick returns false or the object
 * is destroyed; the widget must outlive both.
 */
#include "pkg_widgets/kiv_widget_frames.h"

#include <gdkmm/frameclock.h>

#include <memory>
#include <utility>

#include "pkg_widgets/kiv_screen_host.h"

namespace {

class TickCallback : public KivThemeStyleSheet::Ticks {
 public:
  TickCallback(Gtk::Widget& widget, KivThemeStyleSheet::Tick tick)
      : widget_(widget), tick_(std::move(tick)) {
    id_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
      if (tick_(std::chrono::microseconds(clock->get_frame_time()))) return true;
      id_ = 0;  // GTK drops a callback that returns false
      return false;
    });
  }
  ~TickCallback() override { kivRemoveTickCallback(widget_, id_); }

 private:
  Gtk::Widget& widget_;
  KivThemeStyleSheet::Tick tick_;
  guint id_ = 0;
};

}  // namespace

KivThemeStyleSheet::Frames kivWidgetFrames(Gtk::Widget& widget) {
  return [&widget](KivThemeStyleSheet::Tick tick) -> std::unique_ptr<KivThemeStyleSheet::Ticks> {
    // Null tells the caller that no ticks will come from an unrealized widget.
    if (!widget.get_realized()) return nullptr;
    return std::make_unique<TickCallback>(widget, std::move(tick));
  };
}
