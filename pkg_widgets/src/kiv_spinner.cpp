#include "pkg_widgets/kiv_spinner.h"

#include <gdkmm/frameclock.h>

#include <cmath>

#include "pkg_icons/kiv_icon_drawing.h"
#include "pkg_widgets/kiv_buttons.h"

KivSpinner::KivSpinner(KivIcons icon, std::chrono::milliseconds duration, int size, KivColor color)
    : icon_(icon), duration_(duration), size_(size), color_(color) {
  set_size_request(size_, size_);
  get_accessible()->set_name("busy");
  atk_object_set_role(get_accessible()->gobj(), ATK_ROLE_ANIMATION);
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (started_ < 0) started_ = now;
    const double turns = double(now - started_) / 1000.0 / double(duration_.count());
    turn_ = turns - std::floor(turns);
    queue_draw();
    return true;
  });
}

KivSpinner::~KivSpinner() {
  remove_tick_callback(tick_);
}

bool KivSpinner::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const double half = size_ / 2.0;
  context->translate(get_allocated_width() / 2.0, get_allocated_height() / 2.0);
  context->rotate(turn_ * 2 * M_PI);
  context->translate(-half, -half);
  kivPaintIcon(context, icon_, size_, kivRgba(color_));
  return true;
}
