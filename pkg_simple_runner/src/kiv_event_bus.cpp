/*
 * Delivers events to the handlers subscribed for exactly their type, one event at a time in the
 * order posted. An event posted by a handler joins the queue and is delivered by the loop already
 * running, after the current event. Subscriptions refer to the bus weakly, so they may outlive it.
 */
#include "pkg_simple_runner/kiv_event_bus.h"

#include <algorithm>
#include <exception>

#include "pkg_core/kiv_logger.h"

KivEventBus::Subscription::Subscription(Subscription&& other) noexcept
    : bus_(std::move(other.bus_)), id_(std::exchange(other.id_, 0)) {}

KivEventBus::Subscription& KivEventBus::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    cancel();
    bus_ = std::move(other.bus_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

KivEventBus::Subscription::~Subscription() {
  cancel();
}

void KivEventBus::Subscription::cancel() {
  if (auto bus = bus_.lock(); bus && id_ != 0) (*bus)->remove(id_);
  id_ = 0;
  bus_.reset();
}

KivEventBus::KivEventBus() : self_(std::make_shared<KivEventBus*>(this)) {}

KivEventBus::~KivEventBus() = default;

KivEventBus::Subscription KivEventBus::add(std::type_index type, Handler handler) {
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, type, std::make_shared<Handler>(std::move(handler))});
  return Subscription(self_, id);
}

void KivEventBus::remove(std::uint64_t id) {
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void KivEventBus::enqueue(std::type_index type, std::any event) {
  pending_.emplace_back(type, std::move(event));
  if (delivering_) return;
  delivering_ = true;
  std::weak_ptr<KivEventBus*> alive = self_;
  while (!pending_.empty()) {
    auto [eventType, payload] = std::move(pending_.front());
    pending_.pop_front();
    // Works on a copy because handlers may subscribe or cancel during delivery; the shared pointer
    // also keeps a handler alive while it cancels itself. Handlers added meanwhile hear only later
    // events.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    for (const auto& entry : entries_) {
      if (entry.type == eventType) targets.emplace_back(entry.id, entry.handler);
    }
    for (const auto& [id, handler] : targets) {
      // A subscription cancelled by an earlier subscriber hears no more.
      const bool stillSubscribed = std::any_of(entries_.begin(), entries_.end(),
                                               [id = id](const Entry& e) { return e.id == id; });
      if (stillSubscribed) {
        // A failing subscriber is logged; the others still hear the event.
        try {
          (*handler)(payload);
        } catch (const std::exception& error) {
          Logger::get("KivEventBus").severe(error.what());
        }
      }
      // The handler may have destroyed the bus; from then on no member may be touched, not even
      // `delivering_`.
      if (alive.expired()) return;
    }
  }
  delivering_ = false;
}
