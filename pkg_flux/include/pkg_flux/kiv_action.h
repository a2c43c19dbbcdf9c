#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "pkg_flux/kiv_action_result.h"
#include "pkg_state_management/kiv_task_queue.h"

// A listener's hold on an action. It lasts until `cancel`; dropping the
// subscription does not cancel it.
class KivActionSubscription {
 public:
  explicit KivActionSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  void cancel() const { cancel_(); }

 private:
  std::function<void()> cancel_;
};

// A typed signal that anyone may fire and listen to; `Payload...` is empty
// for an action without payload. Listeners never run inside `call`: each runs
// in its own task on the calling thread's task queue, in the order in which
// they were registered.
template <typename... Payload>
class KivAction {
 public:
  using Listener = std::function<void(const Payload&...)>;

  KivAction() : listeners_(std::make_shared<std::vector<std::shared_ptr<Listener>>>()) {}

  // Queues one task per listener registered now. A listener added later does
  // not receive this payload; one cancelled before its task runs still does.
  KivActionResult call(Payload... payload) const {
    std::vector<std::shared_ptr<Listener>> targets = *listeners_;
    KivActionResult result(targets.size());
    auto shared = std::make_shared<std::tuple<Payload...>>(std::move(payload)...);
    KivTaskQueue& queue = KivTaskQueue::current();
    for (auto& listener : targets) {
      queue.post([listener, shared, result] {
        std::exception_ptr error;
        try {
          std::apply(*listener, *shared);
        } catch (...) {
          error = std::current_exception();
        }
        result.listenerDone(error);
      });
    }
    return result;
  }

  // Appends the listener (the same function may be appended twice); the
  // subscription removes this registration.
  KivActionSubscription listen(Listener listener) {
    auto entry = std::make_shared<Listener>(std::move(listener));
    listeners_->push_back(entry);
    std::weak_ptr<std::vector<std::shared_ptr<Listener>>> weakList = listeners_;
    std::weak_ptr<Listener> weakEntry = entry;
    return KivActionSubscription([weakList, weakEntry] {
      auto list = weakList.lock();
      auto target = weakEntry.lock();
      if (!list || !target) return;
      auto found = std::find(list->begin(), list->end(), target);
      if (found != list->end()) list->erase(found);
    });
  }

 private:
  std::shared_ptr<std::vector<std::shared_ptr<Listener>>> listeners_;
};
