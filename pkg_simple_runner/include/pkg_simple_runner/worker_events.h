#pragma once

#include <exception>
#include <string>
#include <variant>

#include "pkg_core/print_file_enums.h"
#include "pkg_simple_runner/worker_exception.h"
#include "pkg_widgets/kiv_log_info.h"
#include "ui_engine/message_port.h"

// The events between the worker and the runner, and on the runner's event
// bus. All are plain values.

// Runner to worker (worker port): stop at the next check. On the runner
// port: clears the runner's aborting flag.
struct AbortEvent {};
// Runner at the start of a run: the runner page shows busy.
struct BusyEvent {};
// Runner at the end of a run, also a failed one: busy off.
struct ReadyEvent {};
// Clears the log, the breadcrumbs and the aborting flag.
struct ClearEvent {};
struct FormClearEvent {};
// A line of the form for the log (the severity is not shown).
struct FormInfoEvent {
  std::string message;
  ErrorSeverity severity = ErrorSeverity::info;
};
struct FormErrorEvent {
  std::string message;
};
struct ExceptionEvent {
  WorkerException exception;
};
struct ProgressEvent {
  int current = 0;
  int total = 0;
  bool secondary = false;
};
// The worker's first message: where the runner sends its abort.
struct RegisterEvent {
  ui_engine::SendPort<AbortEvent> sendPort;
};
struct ForwardToEvent {};
struct ProgressImageEvent {};

// A label of the breadcrumb bar.
struct BreadCrumbItem {
  std::string label;
  // The "..." that stands for crumbs dropped from the front of the bar.
  bool ellipsis = false;
};

// The runner's own bookkeeping on its port, behind everything posted before
// it: the worker entry has returned (with the error it raised, if any), and
// the run's log may be written.
struct WorkerDoneEvent {
  std::exception_ptr error;
};
struct WriteRunLogEvent {};

// Everything that travels on the runner port: plain text, log lines,
// progress, breadcrumbs and the events that the worker or the runner post.
using RunnerMessage =
    std::variant<std::string, KivLogInfo, ProgressEvent, BreadCrumbItem, ClearEvent, AbortEvent,
                 RegisterEvent, ExceptionEvent, WorkerDoneEvent, WriteRunLogEvent>;

// The sending end of the runner port; usable from either thread.
using RunnerSendPort = ui_engine::SendPort<RunnerMessage>;
