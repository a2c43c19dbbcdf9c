#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// A started one-shot timer; destroying it cancels it.
class KivTimer {
 public:
  virtual ~KivTimer() = default;
};

// Starts one-shot timers on the calling thread's event loop.
class KivTimers {
 public:
  virtual ~KivTimers() = default;
  // Calls `callback` once after `delay`, unless the returned timer is
  // destroyed first. The callback may destroy its own timer.
  virtual std::unique_ptr<KivTimer> start(std::chrono::milliseconds delay,
                                          std::function<void()> callback) = 0;
};

// Timers on the GLib main context of the calling thread (the thread-default
// context, else the global default one).
class KivGlibTimers : public KivTimers {
 public:
  std::unique_ptr<KivTimer> start(std::chrono::milliseconds delay,
                                  std::function<void()> callback) override;
};

// A clock that moves only when told to: timers fire, in time order, while
// `advance` passes their due time. For deterministic drivers and tests.
class KivManualClock : public KivTimers {
 public:
  KivManualClock();
  ~KivManualClock() override;
  std::unique_ptr<KivTimer> start(std::chrono::milliseconds delay,
                                  std::function<void()> callback) override;
  std::chrono::milliseconds now() const { return now_; }
  // Moves the clock forward, firing every timer that falls due on the way.
  void advance(std::chrono::milliseconds by);
  // Timers started and not yet fired or cancelled.
  std::size_t pendingTimers() const;

 private:
  class ManualTimer;
  struct Due {
    std::function<void()> callback;
  };
  std::chrono::milliseconds now_{0};
  std::uint64_t nextOrder_ = 0;
  // Keyed by due time, then by start order.
  std::shared_ptr<std::map<std::pair<std::chrono::milliseconds, std::uint64_t>, Due>> due_;
};
