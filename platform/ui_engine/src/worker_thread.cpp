/*
 * Runs posted jobs one at a time, in order, on a thread of its own that waits on a port.
 */
#include "ui_engine/worker_thread.h"

namespace ui_engine {

WorkerThread::WorkerThread()
    : thread_([this] {
        while (auto job = jobs_.receive()) (*job)();
      }) {}

WorkerThread::~WorkerThread() {
  // Ends the waiting receive; without it the join would never return.
  jobs_.close();
  thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
  jobs_.sendPort().send(std::move(job));
}

}  // namespace ui_engine
