/*
 * Counts down the listeners of one fired action in a state shared by the result's copies, keeps
 * the first exception and runs the waiting callbacks at zero.
 */
#include "pkg_flux/kiv_action_result.h"

#include <utility>

KivActionResult::KivActionResult(std::size_t listeners) : state_(std::make_shared<State>()) {
  state_->remaining = listeners;
}

void KivActionResult::whenComplete(Callback callback) const {
  if (isCompleted()) {
    callback(state_->error);
  } else {
    state_->callbacks.push_back(std::move(callback));
  }
}

void KivActionResult::listenerDone(std::exception_ptr error) const {
  if (state_->remaining == 0) return;
  if (error && !state_->error) state_->error = error;
  if (--state_->remaining > 0) return;
  // Moved out so that the callbacks and their captures are released once they have run.
  std::vector<Callback> callbacks = std::move(state_->callbacks);
  for (const Callback& callback : callbacks) callback(state_->error);
}
