#include "pkg_state_management/kiv_future_wrapper.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_state_management/kiv_task_queue.h"

namespace {

thread_local std::vector<std::function<void()>> pending;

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
  if (pending.empty()) return;
  std::vector<std::function<void()>> pass = std::exchange(pending, {});
  for (const std::function<void()>& callback : pass) runLogged(callback);
  // Callbacks queued during the pass run in a later task.
  if (!pending.empty()) KivTaskQueue::current().post(drain);
}

}  // namespace

void futureWrapper(std::function<void()> callback) {
  pending.push_back(std::move(callback));
  if (pending.size() == 1) KivTaskQueue::current().post(drain);
}
