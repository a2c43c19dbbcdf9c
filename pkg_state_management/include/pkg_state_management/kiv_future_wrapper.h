#pragma once

#include <functional>

// Queues `callback` to run on the calling thread's task queue
// (KivTaskQueue::current()), after the current event handler. Callbacks run
// exactly once each, in the order of queuing, in passes: one drain task runs
// all callbacks queued so far; callbacks queued meanwhile run in a later
// pass. A callback that throws is logged at SEVERE on the "futureWrapper"
// logger ("futureWrapper callback threw") and the pass goes on.
void futureWrapper(std::function<void()> callback);
