#pragma once

#include <functional>
#include <thread>

#include "ui_engine/message_port.h"

namespace ui_engine {

// A long-lived background thread that runs the jobs posted to it one after
// another. Destroying it lets the running job finish, drops the jobs not yet
// started and joins the thread.
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void post(std::function<void()> job);

 private:
  ReceivePort<std::function<void()>> jobs_;
  std::thread thread_;
};

}  // namespace ui_engine
