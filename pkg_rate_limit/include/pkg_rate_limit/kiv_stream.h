#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>

// What a listener of a stream is told: values, errors and the end.
template <typename T>
struct KivStreamHandlers {
  std::function<void(const T&)> onData = nullptr;
  std::function<void(std::exception_ptr)> onError = nullptr;
  std::function<void()> onDone = nullptr;
  // The first error ends the subscription.
  bool cancelOnError = false;
};

// A listener's hold on a stream. Destroying it cancels it.
class KivSubscription {
 public:
  virtual ~KivSubscription() = default;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual void cancel() = 0;
  virtual bool isPaused() const = 0;
};

// A stream that can be listened to once.
template <typename T>
class KivStream {
 public:
  using Listen = std::function<std::unique_ptr<KivSubscription>(KivStreamHandlers<T>)>;
  explicit KivStream(Listen listen) : listen_(std::move(listen)) {}
  std::unique_ptr<KivSubscription> listen(KivStreamHandlers<T> handlers) const {
    return listen_(std::move(handlers));
  }

 private:
  Listen listen_;
};

// The producer's side of a stream. Events reach the listener within the call
// that adds them; events added before the stream is listened to, or while
// its subscription is paused, wait and are delivered in order afterwards.
template <typename T>
class KivStreamController {
 public:
  // Told when the stream is listened to (with the listener's cancelOnError),
  // paused, resumed and cancelled.
  struct Hooks {
    std::function<void(bool cancelOnError)> onListen = nullptr;
    std::function<void()> onPause = nullptr;
    std::function<void()> onResume = nullptr;
    std::function<void()> onCancel = nullptr;
  };

  explicit KivStreamController(Hooks hooks = {}) : state_(std::make_shared<State>()) {
    state_->hooks = std::move(hooks);
  }

  KivStream<T> stream() const {
    return KivStream<T>([state = state_](KivStreamHandlers<T> handlers) {
      if (state->listened) throw std::logic_error("Stream has already been listened to.");
      state->listened = true;
      state->handlers = std::move(handlers);
      auto subscription = std::make_unique<Subscription>(state);
      if (state->hooks.onListen) state->hooks.onListen(state->handlers.cancelOnError);
      deliver(state);
      return subscription;
    });
  }

  void add(const T& value) { push(Event(std::in_place_index<0>, value)); }
  void addError(std::exception_ptr error) { push(Event(std::in_place_index<1>, error)); }
  void close() {
    if (state_->closed) return;
    state_->closed = true;
    push(Event(std::in_place_index<2>, Done{}));
  }
  bool isClosed() const { return state_->closed; }

 private:
  struct Done {};
  using Event = std::variant<T, std::exception_ptr, Done>;

  struct State {
    Hooks hooks;
    KivStreamHandlers<T> handlers;
    std::deque<Event> waiting;
    bool listened = false;
    bool paused = false;
    bool cancelled = false;
    bool closed = false;
    bool delivering = false;
  };

  class Subscription : public KivSubscription {
   public:
    explicit Subscription(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~Subscription() override { cancel(); }
    void pause() override {
      if (state_->cancelled || state_->paused) return;
      state_->paused = true;
      if (state_->hooks.onPause) state_->hooks.onPause();
    }
    void resume() override {
      if (state_->cancelled || !state_->paused) return;
      state_->paused = false;
      if (state_->hooks.onResume) state_->hooks.onResume();
      deliver(state_);
    }
    void cancel() override { KivStreamController::cancel(state_); }
    bool isPaused() const override { return state_->paused; }

   private:
    std::shared_ptr<State> state_;
  };

  void push(Event event) {
    if (state_->cancelled) return;
    state_->waiting.push_back(std::move(event));
    deliver(state_);
  }

  static void cancel(const std::shared_ptr<State>& state) {
    if (state->cancelled) return;
    state->cancelled = true;
    state->waiting.clear();
    if (state->hooks.onCancel) state->hooks.onCancel();
  }

  static void deliver(std::shared_ptr<State> state) {
    if (state->delivering) return;  // the outer call goes on with the queue
    state->delivering = true;
    while (state->listened && !state->paused && !state->cancelled && !state->waiting.empty()) {
      Event event = std::move(state->waiting.front());
      state->waiting.pop_front();
      if (event.index() == 0) {
        if (state->handlers.onData) state->handlers.onData(std::get<0>(event));
      } else if (event.index() == 1) {
        if (state->handlers.onError) state->handlers.onError(std::get<1>(event));
        if (state->handlers.cancelOnError) cancel(state);
      } else {
        state->cancelled = true;  // done: nothing follows
        if (state->handlers.onDone) state->handlers.onDone();
      }
    }
    state->delivering = false;
  }

  std::shared_ptr<State> state_;
};
