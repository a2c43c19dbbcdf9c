#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

// The window's publish-and-subscribe channel of the user-interface thread:
// subscribers subscribe by event type. Events are delivered in the order of
// firing, one at a time: an event fired from outside a delivery reaches its
// subscribers before `fire` returns; one fired by a subscriber waits until
// the delivery in progress has ended. A subscriber added during a delivery
// first hears the next event.
class KivEventBus {
 public:
  // A subscriber's hold on the bus; `cancel` (or destroying it) ends it.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept;
    Subscription& operator=(Subscription&&) noexcept;
    ~Subscription();
    void cancel();

   private:
    friend class KivEventBus;
    Subscription(std::weak_ptr<KivEventBus*> bus, std::uint64_t id)
        : bus_(std::move(bus)), id_(id) {}
    std::weak_ptr<KivEventBus*> bus_;
    std::uint64_t id_ = 0;
  };

  KivEventBus();
  ~KivEventBus();
  KivEventBus(const KivEventBus&) = delete;
  KivEventBus& operator=(const KivEventBus&) = delete;

  template <class Event>
  [[nodiscard]] Subscription on(std::function<void(const Event&)> subscriber) {
    return add(typeid(Event), [subscriber = std::move(subscriber)](const std::any& event) {
      subscriber(std::any_cast<const Event&>(event));
    });
  }

  template <class Event>
  void fire(Event event) {
    enqueue(typeid(Event), std::any(std::move(event)));
  }

 private:
  using Handler = std::function<void(const std::any&)>;
  Subscription add(std::type_index type, Handler handler);
  void remove(std::uint64_t id);
  void enqueue(std::type_index type, std::any event);

  struct Entry {
    std::uint64_t id;
    std::type_index type;
    std::shared_ptr<Handler> handler;
  };
  std::shared_ptr<KivEventBus*> self_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::deque<std::pair<std::type_index, std::any>> pending_;
  bool delivering_ = false;
};
