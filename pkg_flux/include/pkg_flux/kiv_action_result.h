#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The outcome of firing an action: completes once every listener it reached
// has run, failing with the first listener's exception.
class KivActionResult {
 public:
  using Callback = std::function<void(std::exception_ptr error)>;

  // A result that waits for `listeners` listeners (complete at once for none).
  explicit KivActionResult(std::size_t listeners);

  bool isCompleted() const { return state_->remaining == 0; }
  // The first failure; null while pending or when every listener succeeded.
  std::exception_ptr error() const { return state_->error; }
  // Calls `callback` once on completion, or at once when already complete.
  void whenComplete(Callback callback) const;

  // One listener has run; `error` is its exception, or null.
  void listenerDone(std::exception_ptr error) const;

 private:
  struct State {
    std::size_t remaining = 0;
    std::exception_ptr error;
    std::vector<Callback> callbacks;
  };
  std::shared_ptr<State> state_;
};
