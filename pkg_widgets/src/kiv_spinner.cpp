/*
 * Draws two looping animations, a turning icon and falling blocks. In both, a frame clock callback
 * turns the time since the first frame into a fraction from 0 up to 1, stores it and asks for a
 * redraw; on_draw then places everything by that fraction. Movement so follows the clock and not
 * the number of frames: a late frame skips ahead instead of slowing it down.
 */
#include "pkg_widgets/kiv_spinner.h"

#include <gdkmm/frameclock.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "pkg_icons/kiv_icon_drawing.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_screen_host.h"

KivSpinner::KivSpinner(KivIcons icon, std::chrono::milliseconds duration, int size, KivColor color)
    : icon_(icon), duration_(duration), size_(size), color_(color) {
  set_size_request(size_, size_);
  get_accessible()->set_name("busy");
  atk_object_set_role(get_accessible()->gobj(), ATK_ROLE_ANIMATION);
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (started_ < 0) started_ = now;
    // Frame time is in microseconds and the duration in milliseconds, hence the 1000. With a
    // duration of 1500, 2250000 microseconds give 1.5 turns, of which 0.5 is kept. The duration
    // must not be zero.
    const double turns = double(now - started_) / 1000.0 / double(duration_.count());
    turn_ = turns - std::floor(turns);
    queue_draw();
    return true;
  });
}

KivSpinner::~KivSpinner() {
  kivRemoveTickCallback(*this, tick_);
}

bool KivSpinner::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const double half = size_ / 2.0;
  // Cairo applies these to the icon in reverse: its centre moves to the origin, it turns there,
  // then goes to the middle of the widget. In another order it would swing around a corner.
  context->translate(get_allocated_width() / 2.0, get_allocated_height() / 2.0);
  context->rotate(turn_ * 2 * M_PI);
  context->translate(-half, -half);
  kivPaintIcon(context, icon_, size_, kivRgba(color_));
  return true;
}

namespace {

constexpr double kTetrisLoopMicroseconds = 4e6;
constexpr int kCell = 12;
constexpr int kColumns = 10;
constexpr int kRows = 8;

// The pieces of one loop: the column each lands in, and its cells relative
// to its top left.
struct Piece {
  int column;
  int cells[4][2];
};
constexpr Piece kPieces[] = {
    {0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},  // square
    {2, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},  // J
    {5, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},  // bar
    {8, {{1, 0}, {0, 1}, {1, 1}, {0, 2}}},  // S
};

}  // namespace

KivTetrisAnimation::KivTetrisAnimation() {
  set_size_request(kColumns * kCell, kRows * kCell);
  get_accessible()->set_name("loading");
  atk_object_set_role(get_accessible()->gobj(), ATK_ROLE_ANIMATION);
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (started_ < 0) started_ = now;
    const double loops = double(now - started_) / kTetrisLoopMicroseconds;
    phase_ = loops - std::floor(loops);
    queue_draw();
    return true;
  });
}

KivTetrisAnimation::~KivTetrisAnimation() {
  kivRemoveTickCallback(*this, tick_);
}

bool KivTetrisAnimation::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  context->translate((get_allocated_width() - kColumns * kCell) / 2.0,
                     (get_allocated_height() - kRows * kCell) / 2.0);
  context->set_source_rgba(0, 0, 0, 0.12);
  const int count = static_cast<int>(std::size(kPieces));
  for (int i = 0; i < count; ++i) {
    // Each piece falls during its share of the loop, then stays.
    const double start = double(i) / count;
    // With four pieces a share is a quarter: at phase 0.375 the second piece, started at 0.25, is
    // at (0.375 - 0.25) * 4 = 0.5 of its fall, while the clamp holds the first at 1.
    const double fall = std::clamp((phase_ - start) * count, 0.0, 1.0);
    if (phase_ < start) continue;
    // It starts in view, so the first frame already shows a piece.
    const double top = fall * (kRows - 5);
    for (const auto& cell : kPieces[i].cells) {
      context->rectangle((kPieces[i].column + cell[0]) * kCell + 1, (top + cell[1]) * kCell + 1,
                         kCell - 2, kCell - 2);
    }
  }
  // All cells form one path, so the translucent grey is not laid twice where cells share a spot.
  context->fill();
  return true;
}
