#pragma once

#include <glib.h>

#include <functional>
#include <memory>

namespace ui_engine {

// Runs posted tasks on a GLib main context, one after another in the order in
// which they were posted. Posting is safe from any thread. Copies share one
// queue; once closed, tasks not yet run are dropped and later posts ignored.
class TaskQueue {
 public:
  // `context` nullptr means the default main context.
  explicit TaskQueue(GMainContext* context = nullptr);

  void post(std::function<void()> task) const;
  void close() const;
  bool isClosed() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace ui_engine
