/*
 * Drives a build scheduler from the GTK frame clock of an anchor widget and records build
 * positions on widgets. A request for a frame becomes a clock phase request; the clock's update
 * signal then builds and its after-paint signal finishes. The clock is there just while the anchor
 * is realized, so handlers are connected and dropped with realization. Helpers at the end swap a
 * shown widget and run work once on the next frame.
 */
#include "pkg_widgets/kiv_screen_host.h"

namespace {

constexpr char kPositionKey[] = "kiv-tree-position";

}  // namespace

KivScreenHost::KivScreenHost(Gtk::Widget& anchor)
    : anchor_(anchor),
      scheduler_([this] { requestFrame(); }),
      root_(KivBuildContext::createRoot(scheduler_)) {
  attach(anchor_, *root_);
  realized_ = anchor_.signal_realize().connect([this] {
    connectClock();
    // A frame asked for before there was a clock was dropped by requestFrame, so it is asked for
    // again here.
    if (scheduler_.framePending()) requestFrame();
  });
  unrealized_ = anchor_.signal_unrealize().connect([this] { disconnectClock(); });
  // An anchor that is already realized won't send the signal for it again.
  if (anchor_.get_realized()) connectClock();
}

KivScreenHost::~KivScreenHost() {
  realized_.disconnect();
  unrealized_.disconnect();
  // The clock goes before the unmount: if unmounting asks for a frame, requestFrame finds no clock
  // and does nothing.
  disconnectClock();
  root_->unmount();
  // The anchor's GTK object may have gone before the host.
  if (anchor_.gobj() != nullptr) g_object_set_data(G_OBJECT(anchor_.gobj()), kPositionKey, nullptr);
}

void KivScreenHost::attach(Gtk::Widget& widget, KivBuildContext& position) {
  // The widget stores a bare pointer and owns nothing, so detach must run before the position is
  // destroyed.
  g_object_set_data(G_OBJECT(widget.gobj()), kPositionKey, &position);
}

void KivScreenHost::detach(Gtk::Widget& widget) {
  g_object_set_data(G_OBJECT(widget.gobj()), kPositionKey, nullptr);
}

// Finds the nearest position by climbing from the widget itself through its parents; null when
// none has one.
KivBuildContext* KivScreenHost::positionOf(const Gtk::Widget& widget) {
  for (GtkWidget* at = const_cast<GtkWidget*>(widget.gobj()); at != nullptr;) {
    if (auto* position =
            static_cast<KivBuildContext*>(g_object_get_data(G_OBJECT(at), kPositionKey))) {
      return position;
    }
    GtkWidget* parent = gtk_widget_get_parent(at);
    // A dialog belongs to the window it was opened for.
    if (parent == nullptr && GTK_IS_WINDOW(at)) {
      parent = GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(at)));
    }
    at = parent;
  }
  return nullptr;
}

void KivScreenHost::requestFrame() {
  // Before the window exists there is no clock; realizing asks again.
  if (clock_ != nullptr) {
    gdk_frame_clock_request_phase(
        clock_, static_cast<GdkFrameClockPhase>(GDK_FRAME_CLOCK_PHASE_UPDATE |
                                                GDK_FRAME_CLOCK_PHASE_AFTER_PAINT));
  }
}

void KivScreenHost::connectClock() {
  if (clock_ != nullptr) return;
  clock_ = gtk_widget_get_frame_clock(anchor_.gobj());
  if (clock_ == nullptr) return;
  // The reference keeps the clock alive until its handlers are disconnected, even if the widget
  // lets go of it first.
  g_object_ref(clock_);
  updateHandler_ = g_signal_connect_swapped(
      clock_, "update", G_CALLBACK(+[](KivScreenHost* host) { host->scheduler_.buildFrame(); }),
      this);
  afterPaintHandler_ = g_signal_connect_swapped(
      clock_, "after-paint",
      G_CALLBACK(+[](KivScreenHost* host) { host->scheduler_.finishFrame(); }), this);
}

void KivScreenHost::disconnectClock() {
  if (clock_ == nullptr) return;
  g_signal_handler_disconnect(clock_, updateHandler_);
  g_signal_handler_disconnect(clock_, afterPaintHandler_);
  g_object_unref(clock_);
  clock_ = nullptr;
}

KivWidgetSlot::KivWidgetSlot() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {}

void KivWidgetSlot::showProduct(Gtk::Widget* product) {
  // Showing the same product again must stop here, or removing it could destroy the widget about
  // to be packed.
  if (product == product_) return;
  if (product_ != nullptr) remove(*product_);  // a managed product is destroyed here
  product_ = product;
  if (product_ != nullptr) {
    pack_start(*product_, true, true);
    product_->show_all();
  }
}

void kivRemoveTickCallback(Gtk::Widget& widget, guint& id) {
  if (id != 0 && widget.gobj() != nullptr) widget.remove_tick_callback(id);
  // Zero means no callback, so calling this twice is harmless.
  id = 0;
}

KivNextFrame::~KivNextFrame() {
  kivRemoveTickCallback(widget_, tick_);
}

void KivNextFrame::request() {
  if (tick_ != 0) return;
  tick_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Cleared before the work runs, so the work can request another frame.
    tick_ = 0;
    work_();
    return false;
  });
}
