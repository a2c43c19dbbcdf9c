/*
 * Runs a program through GSubprocess and reports its output and its end by callbacks from the GLib
 * main context, which therefore has to be iterated. The constructor starts a chain of reads for
 * each output and one wait; onRead() hands a piece on and asks for the next. Each pending
 * operation holds its own shared pointer to State, so a callback that arrives after the
 * ChildProcess is gone still finds valid memory.
 */
#include "pkg_local_services/child_process.h"

#include <gio/gio.h>

#include <csignal>
#include <stdexcept>

struct ChildProcess::State {
  GSubprocess* process = nullptr;
  GCancellable* cancellable = nullptr;
  OutputHandler onOutput;
  ExitHandler onExit;
  int pid = -1;
  bool running = false;
  // The exit and the two outputs still to come to their end.
  int pending = 3;

  // Output may still be in the pipes when the process ends. The exit handler therefore runs only
  // once the count has gone from 3 to 0, in whatever order the three finish.
  void finishedOne() {
    if (--pending == 0 && onExit) onExit();
  }

  ~State() {
    g_clear_object(&cancellable);
    g_clear_object(&process);
  }
};

namespace {

using StatePtr = std::shared_ptr<ChildProcess::State>;

struct Reading {
  StatePtr state;
  bool errorOutput;
};

void readNext(GInputStream* stream, Reading reading);

void onRead(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
  GError* error = nullptr;
  GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  if (bytes == nullptr) {
    // Cancelling comes from the destructor and must not count as an end. Any other read error
    // does, or the exit handler would wait forever.
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    if (!cancelled) reading->state->finishedOne();
    return;
  }
  gsize size = 0;
  const auto* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  const std::string piece(text ? text : "", size);
  g_bytes_unref(bytes);
  // A read of zero bytes is the end of the stream, so no further read is started.
  if (size == 0) {
    reading->state->finishedOne();
    return;
  }
  if (reading->state->onOutput) reading->state->onOutput(piece, reading->errorOutput);
  readNext(G_INPUT_STREAM(source), *reading);
}

void readNext(GInputStream* stream, Reading reading) {
  // Fetched before the call, because the order in which arguments are evaluated is open and the
  // move would empty reading.state.
  GCancellable* cancellable = reading.state->cancellable;
  g_input_stream_read_bytes_async(stream, 4096, G_PRIORITY_DEFAULT, cancellable, onRead,
                                  new Reading(std::move(reading)));
}

void onWait(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<StatePtr> state(static_cast<StatePtr*>(data));
  auto& self = **state;
  if (!g_subprocess_wait_finish(self.process, result, nullptr)) return;  // cancelled
  self.running = false;
  self.pid = -1;
  self.finishedOne();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, OutputHandler onOutput,
                           ExitHandler onExit)
    : state_(std::make_shared<State>()) {
  std::vector<const char*> arguments;
  for (const auto& argument : argv) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);
  GError* error = nullptr;
  state_->process = g_subprocess_newv(
      arguments.data(),
      GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE), &error);
  if (state_->process == nullptr) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error(message);
  }
  state_->cancellable = g_cancellable_new();
  state_->onOutput = std::move(onOutput);
  state_->onExit = std::move(onExit);
  const char* identifier = g_subprocess_get_identifier(state_->process);
  // GLib gives no identifier once the process has already ended; the pid is then -1.
  state_->pid = identifier ? std::atoi(identifier) : -1;
  state_->running = true;
  readNext(g_subprocess_get_stdout_pipe(state_->process), {state_, false});
  readNext(g_subprocess_get_stderr_pipe(state_->process), {state_, true});
  g_subprocess_wait_async(state_->process, state_->cancellable, onWait, new StatePtr(state_));
}

ChildProcess::~ChildProcess() {
  // The handlers go first, so that callbacks still due reach nobody. Cancelling then ends the open
  // reads and the wait, which releases their shares of the state.
  state_->onOutput = nullptr;
  state_->onExit = nullptr;
  if (state_->running) g_subprocess_force_exit(state_->process);
  g_cancellable_cancel(state_->cancellable);
}

int ChildProcess::pid() const {
  return state_->pid;
}

bool ChildProcess::running() const {
  return state_->running;
}

bool ChildProcess::terminate() {
  if (!state_->running) return false;
  g_subprocess_send_signal(state_->process, SIGTERM);
  return true;
}
