#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

typedef struct _GMainContext GMainContext;

// The task queue of a thread's event loop: tasks run one at a time, after the
// current event handler, in the order in which they were posted, on the
// thread that owns the queue. Any thread may post.
class KivTaskQueue {
 public:
  virtual ~KivTaskQueue() = default;
  virtual void post(std::function<void()> task) = 0;

  // The calling thread's queue: the one installed by the innermost live
  // KivTaskQueueScope, else a KivGlibTaskQueue on the thread's GLib context.
  static KivTaskQueue& current();
};

// Installs `queue` as the calling thread's current queue for its lifetime.
class KivTaskQueueScope {
 public:
  explicit KivTaskQueueScope(KivTaskQueue& queue);
  ~KivTaskQueueScope();
  KivTaskQueueScope(const KivTaskQueueScope&) = delete;
  KivTaskQueueScope& operator=(const KivTaskQueueScope&) = delete;

 private:
  KivTaskQueue* previous_;
};

// Tasks on a GLib main context (the thread-default one of the constructing
// thread, else the global default), run one per main-loop iteration. A task
// that throws is logged at SEVERE on the "KivTaskQueue" logger; the queue goes
// on. Tasks not yet run when the queue is destroyed are dropped.
class KivGlibTaskQueue : public KivTaskQueue {
 public:
  KivGlibTaskQueue();
  ~KivGlibTaskQueue() override;
  KivGlibTaskQueue(const KivGlibTaskQueue&) = delete;
  KivGlibTaskQueue& operator=(const KivGlibTaskQueue&) = delete;
  void post(std::function<void()> task) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Tasks that run only when told to. For deterministic drivers and tests.
class KivManualTaskQueue : public KivTaskQueue {
 public:
  void post(std::function<void()> task) override;
  // Runs the oldest task; false when there was none.
  bool runNext();
  // Runs tasks, those posted meanwhile included, until none is left.
  void runAll();
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};
