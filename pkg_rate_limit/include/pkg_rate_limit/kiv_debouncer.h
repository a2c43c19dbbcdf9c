#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "pkg_rate_limit/kiv_stream.h"
#include "pkg_rate_limit/kiv_timers.h"

// Limits how often values of a stream are passed on. With `leading` and
// `trailing` on and `maxWait` equal to `duration`: the first value opens a
// window and is passed on at once; the last value that arrives during the
// window is passed on when it ends; values in between are dropped, and a value
// never extends its window. With `maxWait` longer than `duration`, each value
// restarts the window, and the window ends after `maxWait` at the latest.
template <typename T>
class KivDebouncer {
 public:
  KivDebouncer(std::chrono::milliseconds duration, std::chrono::milliseconds maxWait, bool leading,
               bool trailing, KivTimers& timers)
      : duration_(duration),
        maxWait_(maxWait),
        leading_(leading),
        trailing_(trailing),
        timers_(&timers) {}

  std::chrono::milliseconds duration() const { return duration_; }
  std::chrono::milliseconds maxWait() const { return maxWait_; }
  bool leading() const { return leading_; }
  bool trailing() const { return trailing_; }

  // The limited stream of `source`. The source is listened to when the result
  // is; pausing, resuming and cancelling the result do the same to the source.
  KivStream<T> bind(KivStream<T> source) const {
    auto binding = std::make_shared<Binding>(*this, std::move(source));
    return KivStream<T>([binding](KivStreamHandlers<T> handlers) {
      return std::unique_ptr<KivSubscription>(
          new KeepAlive(binding->controller.stream().listen(std::move(handlers)), binding));
    });
  }

 private:
  // The state of one binding of a source.
  class Binding : public std::enable_shared_from_this<Binding> {
   public:
    Binding(const KivDebouncer& settings, KivStream<T> source)
        : settings(settings),
          source(std::move(source)),
          controller(typename KivStreamController<T>::Hooks{
              .onListen = [this](bool cancelOnError) { listenToSource(cancelOnError); },
              .onPause =
                  [this] {
                    if (subscription) subscription->pause();
                  },
              .onResume =
                  [this] {
                    if (subscription) subscription->resume();
                  },
              .onCancel = [this] { onCancel(); },
          }) {}

    const KivDebouncer settings;
    KivStream<T> source;
    KivStreamController<T> controller;
    std::unique_ptr<KivSubscription> subscription;
    std::unique_ptr<KivTimer> windowTimer;
    std::unique_ptr<KivTimer> maxWaitTimer;
    std::optional<T> pending;
    bool done = false;
    bool cancelOnError = false;

   private:
    void listenToSource(bool cancel) {
      cancelOnError = cancel;
      subscription = source.listen(KivStreamHandlers<T>{
          .onData = [this](const T& value) { onData(value); },
          .onError = [this](std::exception_ptr error) { onError(error); },
          .onDone = [this] { onDone(); },
          .cancelOnError = cancel,
      });
    }

    void onData(const T& value) {
      auto self = this->shared_from_this();
      pending = value;
      if (!windowTimer) {
        if (settings.leading_) {
          controller.add(*pending);
          pending.reset();
        }
        windowTimer = startTimer(settings.duration_);
        if (settings.maxWait_ > settings.duration_) maxWaitTimer = startTimer(settings.maxWait_);
      } else if (settings.maxWait_ > settings.duration_) {
        windowTimer = startTimer(settings.duration_);
      }
    }

    std::unique_ptr<KivTimer> startTimer(std::chrono::milliseconds delay) {
      return settings.timers_->start(delay, [this] { afterWait(); });
    }

    void afterWait() {
      auto self = this->shared_from_this();
      if (pending && settings.trailing_) controller.add(*pending);
      pending.reset();
      cancelTimers();
      if (done) controller.close();
    }

    void cancelTimers() {
      windowTimer.reset();
      maxWaitTimer.reset();
    }

    void onError(std::exception_ptr error) {
      auto self = this->shared_from_this();
      if (cancelOnError) {
        cancelTimers();
        pending.reset();
        controller.addError(error);
        controller.close();
      } else {
        controller.addError(error);
      }
    }

    void onDone() {
      auto self = this->shared_from_this();
      done = true;
      if (windowTimer) return;  // the window's end closes the output
      cancelTimers();
      controller.close();
    }

    void onCancel() {
      cancelTimers();
      pending.reset();
      subscription.reset();  // cancels it
    }
  };

  // The output subscription, keeping its binding alive.
  class KeepAlive : public KivSubscription {
   public:
    KeepAlive(std::unique_ptr<KivSubscription> inner, std::shared_ptr<Binding> binding)
        : inner_(std::move(inner)), binding_(std::move(binding)) {}
    ~KeepAlive() override { inner_.reset(); }
    void pause() override { inner_->pause(); }
    void resume() override { inner_->resume(); }
    void cancel() override { inner_->cancel(); }
    bool isPaused() const override { return inner_->isPaused(); }

   private:
    std::unique_ptr<KivSubscription> inner_;
    std::shared_ptr<Binding> binding_;
  };

  std::chrono::milliseconds duration_;
  std::chrono::milliseconds maxWait_;
  bool leading_;
  bool trailing_;
  KivTimers* timers_;
};

// Passes on the first value of each window at once and the last one at the
// window's end: a KivDebouncer with the window as duration and longest wait.
template <typename T>
class KivThrottler {
 public:
  KivThrottler(std::chrono::milliseconds window, KivTimers& timers)
      : debouncer_(window, window, true, true, timers) {}
  const KivDebouncer<T>& debouncer() const { return debouncer_; }
  KivStream<T> bind(KivStream<T> source) const { return debouncer_.bind(std::move(source)); }

 private:
  KivDebouncer<T> debouncer_;
};
