/*
 * Runs posted functions in order on the thread that runs a GLib main context, whichever thread
 * posted them. The queue's state is shared between the TaskQueue and the source attached to the
 * context, so a pending dispatch can outlive the TaskQueue object. One mutex guards the tasks and
 * both flags, and no task runs while it is held, so a task may itself post or close.
 */
#include "ui_engine/task_queue.h"

#include <deque>
#include <exception>
#include <mutex>

namespace ui_engine {

struct TaskQueue::State {
  explicit State(GMainContext* context)
      : context(context ? g_main_context_ref(context) : g_main_context_ref_thread_default()) {}
  ~State() { g_main_context_unref(context); }

  GMainContext* context;
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool scheduled = false;
  bool closed = false;

  // Runs the tasks that were queued when the dispatch began; tasks posted
  // meanwhile wait for the next round, so other sources are not starved.
  static gboolean dispatch(gpointer data) {
    auto& self = **static_cast<std::shared_ptr<State>*>(data);
    std::size_t count;
    {
      std::lock_guard lock(self.mutex);
      count = self.tasks.size();
    }
    // With three tasks queued and the first posting a fourth, three run now and the fourth keeps
    // the source for another round.
    for (std::size_t i = 0; i < count; ++i) {
      std::function<void()> task;
      {
        std::lock_guard lock(self.mutex);
        if (self.closed || self.tasks.empty()) break;
        task = std::move(self.tasks.front());
        self.tasks.pop_front();
      }
      try {
        task();
      } catch (const std::exception& error) {
        g_critical("A main-loop task failed: %s", error.what());
      }
    }
    std::lock_guard lock(self.mutex);
    if (self.closed || self.tasks.empty()) {
      // Cleared under the same lock as the emptiness check; otherwise a post in between would see
      // scheduled still true and attach no source, and its task would be left waiting.
      self.scheduled = false;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }
};

TaskQueue::TaskQueue(GMainContext* context) : state_(std::make_shared<State>(context)) {}

void TaskQueue::post(std::function<void()> task) const {
  std::lock_guard lock(state_->mutex);
  if (state_->closed) return;
  state_->tasks.push_back(std::move(task));
  if (state_->scheduled) return;
  state_->scheduled = true;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, &State::dispatch, new std::shared_ptr<State>(state_),
                        [](gpointer data) { delete static_cast<std::shared_ptr<State>*>(data); });
  g_source_attach(source, state_->context);
  g_source_unref(source);
}

void TaskQueue::close() const {
  // Declared before the lock, so destroyed after it is released: a dropped task's destructor may
  // then use the queue without a dead-lock.
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(state_->mutex);
  state_->closed = true;
  dropped.swap(state_->tasks);
}

bool TaskQueue::isClosed() const {
  std::lock_guard lock(state_->mutex);
  return state_->closed;
}

}  // namespace ui_engine
