/*
 * Implements one-shot timers twice, on GLib's main loop and on a clock moved by hand. In both, the
 * object handed to the caller controls the timer: its destructor takes the entry out of the GLib
 * context or out of the clock's map.
 */
#include "pkg_rate_limit/kiv_timers.h"

#include <glib.h>

#include <utility>

namespace {

class GlibTimer : public KivTimer {
 public:
  GlibTimer(std::chrono::milliseconds delay, std::function<void()> callback)
      : callback_(std::move(callback)),
        source_(g_timeout_source_new(static_cast<guint>(delay.count()))) {
    g_source_set_callback(source_, &GlibTimer::dispatch, this, nullptr);
    g_source_attach(source_, g_main_context_get_thread_default());
  }
  ~GlibTimer() override {
    // Destroying detaches the source, so dispatch cannot run later on a dead object; the unref
    // then gives up the reference from g_timeout_source_new.
    g_source_destroy(source_);
    g_source_unref(source_);
  }

 private:
  static gboolean dispatch(gpointer data) {
    // The callback may destroy this timer: take it out first.
    auto callback = std::move(static_cast<GlibTimer*>(data)->callback_);
    callback();
    return G_SOURCE_REMOVE;
  }

  std::function<void()> callback_;
  GSource* source_;
};

}  // namespace

std::unique_ptr<KivTimer> KivGlibTimers::start(std::chrono::milliseconds delay,
                                               std::function<void()> callback) {
  return std::make_unique<GlibTimer>(delay, std::move(callback));
}

class KivManualClock::ManualTimer : public KivTimer {
 public:
  using Queue = std::map<std::pair<std::chrono::milliseconds, std::uint64_t>, Due>;
  ManualTimer(std::weak_ptr<Queue> queue, Queue::key_type key)
      : queue_(std::move(queue)), key_(key) {}
  ~ManualTimer() override {
    // Erasing a key that has already fired does nothing, and a timer that outlives the clock finds
    // no queue.
    if (auto queue = queue_.lock()) queue->erase(key_);
  }

 private:
  std::weak_ptr<Queue> queue_;
  Queue::key_type key_;
};

KivManualClock::KivManualClock()
    : due_(std::make_shared<std::map<std::pair<std::chrono::milliseconds, std::uint64_t>, Due>>()) {
}

KivManualClock::~KivManualClock() = default;

std::unique_ptr<KivTimer> KivManualClock::start(std::chrono::milliseconds delay,
                                                std::function<void()> callback) {
  const auto key = std::make_pair(now_ + delay, nextOrder_++);
  (*due_)[key] = Due{std::move(callback)};
  return std::make_unique<ManualTimer>(due_, key);
}

void KivManualClock::advance(std::chrono::milliseconds by) {
  const auto until = now_ + by;
  while (!due_->empty() && due_->begin()->first.first <= until) {
    auto first = due_->begin();
    // The clock stands at the due time during the callback, so a 100 ms timer started there at 100
    // is due at 200 and still fires within an advance to 400.
    now_ = first->first.first;
    auto callback = std::move(first->second.callback);
    // Removed before the call, since the callback may itself start or cancel timers and change the
    // map.
    due_->erase(first);
    callback();
  }
  now_ = until;
}

std::size_t KivManualClock::pendingTimers() const {
  return due_->size();
}
