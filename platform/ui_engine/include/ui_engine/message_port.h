#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ui_engine/task_queue.h"

namespace ui_engine {

// Message ports between threads that share nothing but the messages they
// send. A ReceivePort is owned by one thread; its SendPorts may be copied to
// and used from any thread. A message is moved into the port, so the sender
// keeps no access to it.

namespace detail {

template <class T>
struct PortState {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<T> messages;
  bool closed = false;
  // Set for a port whose messages are delivered on a main loop.
  std::optional<TaskQueue> loop;
  std::function<void(T)> listener;
};

}  // namespace detail

template <class T>
class SendPort {
 public:
  // Returns false when the receiving port is closed; the message is dropped then.
  bool send(T message) const {
    if (state_->loop) {
      if (state_->loop->isClosed()) return false;
      // Boxed, so that move-only messages fit the queue's copyable tasks.
      auto boxed = std::make_shared<T>(std::move(message));
      state_->loop->post([state = state_, boxed] {
        if (!state->loop->isClosed()) state->listener(std::move(*boxed));
      });
      return true;
    }
    {
      std::lock_guard lock(state_->mutex);
      if (state_->closed) return false;
      state_->messages.push_back(std::move(message));
    }
    state_->arrived.notify_one();
    return true;
  }

 private:
  template <class>
  friend class ReceivePort;
  explicit SendPort(std::shared_ptr<detail::PortState<T>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::PortState<T>> state_;
};

template <class T>
class ReceivePort {
 public:
  // A port whose owner takes its messages with receive().
  ReceivePort() : state_(std::make_shared<detail::PortState<T>>()) {}

  // A port whose messages are handed to `listener` on the main loop of
  // `context` (nullptr: the default one), one at a time and in the order sent.
  explicit ReceivePort(std::function<void(T)> listener, GMainContext* context = nullptr)
      : ReceivePort() {
    state_->loop.emplace(context);
    state_->listener = std::move(listener);
  }

  ReceivePort(const ReceivePort&) = delete;
  ReceivePort& operator=(const ReceivePort&) = delete;
  ~ReceivePort() { close(); }

  SendPort<T> sendPort() const { return SendPort<T>(state_); }

  // Waits for the next message; nothing once the port is closed. Messages
  // still queued when the port closes are dropped.
  std::optional<T> receive() {
    std::unique_lock lock(state_->mutex);
    state_->arrived.wait(lock, [&] { return state_->closed || !state_->messages.empty(); });
    if (state_->closed) return std::nullopt;
    T message = std::move(state_->messages.front());
    state_->messages.pop_front();
    return message;
  }

  // Safe from any thread; wakes a waiting receive().
  void close() {
    if (state_->loop) state_->loop->close();
    std::deque<T> dropped;
    {
      std::lock_guard lock(state_->mutex);
      state_->closed = true;
      dropped.swap(state_->messages);
    }
    state_->arrived.notify_all();
  }

 private:
  std::shared_ptr<detail::PortState<T>> state_;
};

}  // namespace ui_engine
