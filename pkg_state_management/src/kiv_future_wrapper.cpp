#include "pkg_state_management/kiv_future_wrapper.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_state_management/kiv_task_queue.h"

namespace {

thread_local std::vector<std::function<void()>> pending;
// Alive while a drain task waits in (or runs from) a task queue; a queue that
// ends with the task still in it lets it expire, so the callbacks left are
// drained from the next queue.
thread_local std::weak_ptr<bool> drainScheduled;

void runLogged(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Logger::get("futureWrapper")
        .severe(std::string("futureWrapper callback threw\n") + error.what());
  } catch (...) {
    Logger::get("futureWrapper").severe("futureWrapper callback threw");
  }
}

void drain() {
  std::vector<std::function<void()>> pass = std::exchange(pending, {});
  for (const std::function<void()>& callback : pass) runLogged(callback);
}

void scheduleDrain() {
  auto token = std::make_shared<bool>(true);
  drainScheduled = token;
  KivTaskQueue::current().post([token] {
    drain();
    // Callbacks queued during the pass run in a later task.
    if (!pending.empty()) scheduleDrain();
  });
}

}  // namespace

void futureWrapper(std::function<void()> callback) {
  pending.push_back(std::move(callback));
  if (drainScheduled.expired()) scheduleDrain();
}
