#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A child process watched from the calling thread's GLib main loop, without
// blocking it: the pieces of its standard output and standard error are
// handed over as they arrive, and its end is reported once it has exited and
// both outputs are read to their end. Destroying the object
// stops the watching and kills a child that still runs.
class ChildProcess {
 public:
  // A piece of standard output, or of standard error when `errorOutput`.
  using OutputHandler = std::function<void(const std::string& piece, bool errorOutput)>;
  using ExitHandler = std::function<void()>;

  // Starts `argv` (no shell; argv[0] a path or a name on PATH). Throws
  // std::runtime_error with the system's reason when it cannot start.
  ChildProcess(const std::vector<std::string>& argv, OutputHandler onOutput,
               ExitHandler onExit = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The process number; -1 once it has ended.
  int pid() const;
  bool running() const;
  // Sends the termination signal; false when it could not be delivered.
  bool terminate();

  // What the main loop's callbacks share with the object.
  struct State;

 private:
  std::shared_ptr<State> state_;
};
