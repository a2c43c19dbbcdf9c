/*
 * Runs posted tasks in order, from a GLib main loop or by hand. The GLib queue shares its state
 * with one idle source, which is attached when a task arrives and none is there, and removed once
 * the tasks run out. Both queues take a task out under the mutex but run it unlocked, so a task
 * may itself post. A thread-local pointer, set and restored by scopes, selects the thread's queue.
 */
#include "pkg_state_management/kiv_task_queue.h"

#include <glib.h>

#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "pkg_core/kiv_logger.h"

namespace {

thread_local KivTaskQueue* installedQueue = nullptr;

void runLogged(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& error) {
    Logger::get("KivTaskQueue").severe(error.what());
  } catch (...) {
    Logger::get("KivTaskQueue").severe("Unknown exception");
  }
}

}  // namespace

KivTaskQueue& KivTaskQueue::current() {
  if (installedQueue) return *installedQueue;
  // Made on the thread's first use without a scope, and bound to the GLib context that is the
  // thread's default at that moment.
  thread_local KivGlibTaskQueue threadQueue;
  return threadQueue;
}

KivTaskQueueScope::KivTaskQueueScope(KivTaskQueue& queue) : previous_(installedQueue) {
  installedQueue = &queue;
}

// Each scope restores the queue it found, so nested scopes must end in reverse order.
KivTaskQueueScope::~KivTaskQueueScope() {
  installedQueue = previous_;
}

struct KivGlibTaskQueue::State {
  GMainContext* context = nullptr;
  std::mutex mutex;
  GSource* source = nullptr;  // attached while tasks wait
  std::deque<std::function<void()>> tasks;
};

KivGlibTaskQueue::KivGlibTaskQueue() : state_(std::make_shared<State>()) {
  state_->context = g_main_context_ref_thread_default();
}

KivGlibTaskQueue::~KivGlibTaskQueue() {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->source) {
      // Destroying detaches the source from its context; the unref gives up the reference held
      // since its creation.
      g_source_destroy(state_->source);
      g_source_unref(state_->source);
      state_->source = nullptr;
    }
  }
  g_main_context_unref(state_->context);
}

void KivGlibTaskQueue::post(std::function<void()> task) {
  std::lock_guard lock(state_->mutex);
  state_->tasks.push_back(std::move(task));
  if (state_->source) return;
  // One idle source drains the queue a task per dispatch, which keeps the
  // order of posting (separate sources of one priority have no fixed order).
  GSource* source = g_idle_source_new();
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        // The source holds the state weakly, so pending tasks do not outlive the queue. The locked
        // pointer keeps the state alive during the task, even if that task destroys the queue.
        auto state = static_cast<std::weak_ptr<State>*>(data)->lock();
        if (!state) return G_SOURCE_REMOVE;
        std::function<void()> next;
        {
          std::lock_guard lock(state->mutex);
          if (state->tasks.empty()) return G_SOURCE_REMOVE;
          next = std::move(state->tasks.front());
          state->tasks.pop_front();
        }
        runLogged(next);
        std::lock_guard lock(state->mutex);
        // Decided under the lock after the task has run, so a concurrent post either finds the
        // source still attached or attaches a new one. With two tasks posted, the first dispatch
        // continues and the second removes the source.
        if (!state->tasks.empty()) return G_SOURCE_CONTINUE;
        if (state->source) {
          g_source_unref(state->source);
          state->source = nullptr;
        }
        return G_SOURCE_REMOVE;
      },
      new std::weak_ptr<State>(state_),
      [](gpointer data) { delete static_cast<std::weak_ptr<State>*>(data); });
  g_source_attach(source, state_->context);
  state_->source = source;
}

void KivManualTaskQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

std::size_t KivManualTaskQueue::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

bool KivManualTaskQueue::runNext() {
  std::function<void()> next;
  {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return false;
    next = std::move(tasks_.front());
    tasks_.pop_front();
  }
  // The task has already left the list, and an exception from it goes to the caller instead of the
  // log.
  next();
  return true;
}

void KivManualTaskQueue::runAll() {
  while (runNext()) {
  }
}
