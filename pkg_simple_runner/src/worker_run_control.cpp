/*
 * Runs jobs on one shared worker thread and brings what they report into the log model, the event
 * bus and the task queue. A run starts in process, which checks the form, opens a port, builds the
 * parameters and posts the job. The job's messages arrive in onEvent, and its WorkerDoneEvent
 * leads to done or onError, which both finish in ended. Messages and timers refer to their run by
 * id, because a finished run stays in runs_ only until its timer fires.
 */
#include "pkg_simple_runner/worker_run_control.h"

#include <filesystem>
#include <type_traits>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_data_parser/data_parser_exceptions.h"
#include "pkg_simple_runner/plain_text_lines.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_state_management/kiv_task_queue.h"
#include "ui_engine/worker_thread.h"

namespace {

// The one worker thread of the process, made at the first run and reused.
// When the process ends during a run, the job is asked to stop before the
// thread is joined, so that the end waits only for the job's next check.
struct ProcessWorker {
  // Set when the current run's worker registers, and emptied when the next run starts or when done
  // closes a run.
  std::optional<ui_engine::SendPort<AbortEvent>> abortPort;
  ui_engine::WorkerThread thread;
  ~ProcessWorker() {
    if (abortPort) abortPort->send(AbortEvent{});
  }
};

ProcessWorker& processWorker() {
  static ProcessWorker worker;
  return worker;
}

std::string padded(std::int64_t value, std::size_t width) {
  const std::string text = intToText(value);
  // The comparison comes first because the subtraction is unsigned and would wrap for a longer
  // text. A 7 at width 2 gives 07, while 123 at width 2 stays 123.
  return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

// How long a finished run and its port are kept, so that messages sent at the very end still find
// their run.
constexpr auto kPortLinger = std::chrono::seconds(5);

}  // namespace

// Zero and negative durations give "--". Otherwise the fraction has six digits, of which the last
// three are 0 because the input counts milliseconds: 3725042 gives 1:02:05.042000.
std::string formattedRunDuration(std::int64_t milliseconds) {
  if (milliseconds <= 0) return "--";
  const std::int64_t hours = milliseconds / 3'600'000;
  const std::int64_t minutes = milliseconds / 60'000 % 60;
  const std::int64_t seconds = milliseconds / 1000 % 60;
  const std::int64_t micros = milliseconds % 1000 * 1000;
  return padded(hours, 1) + ":" + padded(minutes, 2) + ":" + padded(seconds, 2) + "." +
         padded(micros, 6);
}

// State of one run, owned by runs_ through a unique_ptr. Its address therefore stays the same
// while the vector grows, and a Run& survives the start of further runs.
struct WorkerRunControl::Run {
  std::uint64_t id = 0;
  std::unique_ptr<ui_engine::ReceivePort<RunnerMessage>> port;
  // The port and texts as the job's parameters carry them.
  std::optional<RunnerSendPort> sendPort;
  std::shared_ptr<const SimpleRunnerText> texts;
  FormParametersProvider* formParameters = nullptr;
  std::chrono::steady_clock::time_point started;
  // Set by ended; from then on a late RegisterEvent no longer installs an abort port.
  bool over = false;
  std::unique_ptr<KivTimer> closeTimer;
};

// Leads form and exception events from the bus into the log model. Two of the handlers capture
// this, so none of the subscriptions may fire after this object is gone.
WorkerRunControl::WorkerRunControl(Environment environment) : env_(std::move(environment)) {
  auto& bus = env_.bus;
  auto& model = env_.model;
  subscriptions_.push_back(
      bus.on<ExceptionEvent>([this](const ExceptionEvent& event) { showException(event); }));
  subscriptions_.push_back(bus.on<ClearEvent>([&model](const ClearEvent&) { model.clear(); }));
  subscriptions_.push_back(bus.on<ForwardToEvent>([this](const ForwardToEvent&) {
    // Nothing forwards a run in this application; the flag is only read.
    (void)env_.canForwardTo.canForwardTo();
  }));
  subscriptions_.push_back(bus.on<FormErrorEvent>([&model](const FormErrorEvent& event) {
    model.addLogInfo(KivLogInfo(ErrorSeverity::error, event.message));
  }));
  subscriptions_.push_back(bus.on<FormInfoEvent>([&model](const FormInfoEvent& event) {
    model.addLogInfo(KivLogInfo(ErrorSeverity::info, event.message));
  }));
  subscriptions_.push_back(
      bus.on<FormClearEvent>([&model](const FormClearEvent&) { model.clear(); }));
}

// The port and timer callbacks check their weak_ptr to alive_ before they touch a member, so a
// callback that comes after the destruction returns at once.
WorkerRunControl::~WorkerRunControl() {
  *alive_ = false;
}

// Gives null once the linger timer has erased the run; the port's handler then drops the message.
WorkerRunControl::Run* WorkerRunControl::find(std::uint64_t id) {
  for (auto& run : runs_) {
    if (run->id == id) return run.get();
  }
  return nullptr;
}

// Starts a run, or returns without one when validation or writing the form's values fails. An
// exception after that goes to onError, so a run that could not start is still reported and
// removed. The form is kept by pointer and used again in done and writeRunLog, so it must live
// until the run has been closed.
void WorkerRunControl::process(FormParametersProvider& formParameters) {
  formParameters.notifyListeners();
  if (!formParameters.doValidate()) return;
  try {
    formParameters.doWriteToGuiJson();
  } catch (const std::exception& error) {
    // The run does not start; the form shows its own state.
    Logger::get("WorkerRunner").severe(error.what());
    return;
  }

  auto owned = std::make_unique<Run>();
  Run& run = *owned;
  run.id = nextRun_++;
  run.formParameters = &formParameters;
  run.texts = env_.currentTexts();
  // The run joins the list before the try block, so onError and ended work on a Run that the list
  // owns. The move hands over only the pointer, and run stays valid.
  runs_.push_back(std::move(owned));
  currentRun_ = run.id;
  // An earlier run's worker port belongs to that run: never send it this
  // run's abort.
  env_.model.setAbortPort(std::nullopt);
  processWorker().abortPort.reset();

  try {
    // The alive test has to come before find, which already reads runs_ through this.
    run.port = std::make_unique<ui_engine::ReceivePort<RunnerMessage>>(
        [this, alive = std::weak_ptr<bool>(alive_), id = run.id](RunnerMessage message) {
          if (alive.expired()) return;
          if (Run* target = find(id)) onEvent(*target, std::move(message));
        });
    // Set before the builder is called, so that onError can report through the port if the builder
    // throws or gives nothing.
    run.sendPort = run.port->sendPort();
    const WorkerParameters runner(*run.sendPort, run.texts);
    std::shared_ptr<WorkerParameters> parameters =
        env_.worker.workerParametersCallback(env_.context, formParameters, runner);
    if (!parameters) throw std::runtime_error("The worker parameters builder gave nothing.");
    // The builder may return another port or other texts than it was offered; the run's closing
    // messages have to use the ones the job uses.
    run.sendPort = parameters->sendPort;
    run.texts = parameters->text;

    // Only done asks for a new log file, so without this removal a failed run would leave the log
    // of an earlier one beside the file. A log that does not exist is no error for remove.
    if (formParameters.file()) {
      std::filesystem::remove(FileExtension::changeExtension(*formParameters.file(), "log").path());
    }
    env_.bus.fire(BusyEvent{});
    // This event empties the log and lowers the aborting flag through the constructor's handler,
    // so it has to go before the header lines.
    env_.bus.fire(ClearEvent{});

    const RunnerSendPort& port = *run.sendPort;
    port.send(std::string(env_.model.logHeader()));
    port.send(std::string("."));
    SendPortExtension::sendBreadCrumb(port, "Start");
    port.send(std::string("Start"));
    port.send(std::string("."));
    // Taken before the post, so the reported duration includes any wait for an earlier job on the
    // shared thread.
    run.started = std::chrono::steady_clock::now();

    // Whatever the callback throws travels back as a pointer inside WorkerDoneEvent, where null
    // means success. The done port comes from the run's own ReceivePort, not from the parameters,
    // which may carry a different one.
    processWorker().thread.post([callback = env_.worker.workerCallback,
                                 parameters = std::move(parameters),
                                 done = run.port->sendPort()]() mutable {
      std::exception_ptr error;
      try {
        callback(parameters);
      } catch (...) {
        error = std::current_exception();
      }
      // The job's parameters (and what it holds through them) go with the job.
      parameters.reset();
      done.send(WorkerDoneEvent{error});
    });
  } catch (...) {
    onError(run, std::current_exception());
  }
}

// Asks for a stop but does not end the run; that happens when its WorkerDoneEvent arrives. If no
// worker has registered yet, no request is sent and only the flag is raised, which done reads
// later.
void WorkerRunControl::abort() {
  env_.queue.clear();
  env_.model.setAborting(true);
  if (const auto& port = env_.model.abortPort()) port->send(AbortEvent{});
}

// The branch is chosen at compile time for each message type. A type without a branch of its own
// is passed on to the bus, so a new one needs a bus event or a branch here.
void WorkerRunControl::onEvent(Run& run, RunnerMessage message) {
  auto& model = env_.model;
  std::visit(
      [&](auto& value) {
        using Kind = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Kind, std::string>) {
          for (const auto& line : plainTextLogLines(value)) model.addLogInfo(line);
        } else if constexpr (std::is_same_v<Kind, KivLogInfo>) {
          model.addLogInfo(value);
        } else if constexpr (std::is_same_v<Kind, ClearEvent>) {
          model.clear();
        } else if constexpr (std::is_same_v<Kind, ProgressEvent>) {
          env_.bus.fire(value);
        } else if constexpr (std::is_same_v<Kind, BreadCrumbItem>) {
          model.addCrumb(value);
        } else if constexpr (std::is_same_v<Kind, AbortEvent>) {
          model.setAborting(false);
        } else if constexpr (std::is_same_v<Kind, RegisterEvent>) {
          // A worker of an earlier run that registers late is not this
          // run's worker.
          if (run.id == currentRun_ && !run.over) {
            // The port is kept twice: the model's copy serves abort and onError, the process
            // worker's copy serves the stop request when the process ends.
            model.setAbortPort(value.sendPort);
            processWorker().abortPort = value.sendPort;
          }
        } else if constexpr (std::is_same_v<Kind, WorkerDoneEvent>) {
          if (!value.error) {
            // If a closing step throws, the run is closed as a failed one, so it still reaches
            // ended.
            try {
              done(run);
            } catch (...) {
              onError(run, std::current_exception());
            }
          } else {
            onError(run, value.error);
          }
        } else if constexpr (std::is_same_v<Kind, WriteRunLogEvent>) {
          writeRunLog(run);
        } else {
          env_.bus.fire(std::move(value));
        }
      },
      message);
}

// Closes a run whose job returned without an exception, which includes a job that stopped because
// of an abort.
void WorkerRunControl::done(Run& run) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - run.started)
                           .count();
  const RunnerSendPort& port = *run.sendPort;
  const SimpleRunnerText& texts = *run.texts;
  auto& model = env_.model;
  port.send(std::string("."));
  port.send(texts.readyTimed(formattedRunDuration(elapsed)));
  SendPortExtension::sendBreadCrumb(port, texts.ready());
  env_.bus.fire(ReadyEvent{});
  // Has to be read before the flag is lowered near the end of this method.
  if (model.aborting()) {
    SendPortExtension::sendError(port, texts.processingAborted());
    env_.queue.clear();
  }
  // Both are read before the summary goes out, because the summary is itself an error or a warning
  // line.
  const bool hasErrors = model.hasErrors();
  const bool hasWarnings = model.hasWarnings();
  if (hasErrors || hasWarnings) port.send(std::string("."));
  env_.queue.setErrors(*run.formParameters, model.linesOf(ErrorSeverity::error));
  env_.queue.setWarnings(*run.formParameters, model.linesOf(ErrorSeverity::warning));
  // Errors take precedence: a run with both kinds gets only the error summary.
  if (hasErrors) {
    SendPortExtension::sendError(port, texts.completedWithErrors(), true);
  } else if (hasWarnings) {
    SendPortExtension::sendWarning(port, texts.completedWithWarnings(), true);
  }
  // Sent as a message instead of a direct call, so that it follows the closing lines on the same
  // port.
  port.send(WriteRunLogEvent{});
  model.setAbortPort(std::nullopt);
  processWorker().abortPort.reset();
  model.setAborting(false);
  ended(run);
}

// Does nothing for a form without a file. The task holds its own copy of the path, because it runs
// later, when the Run may already be erased.
void WorkerRunControl::writeRunLog(Run& run) {
  if (!run.formParameters->file()) return;
  const std::string path =
      FileExtension::changeExtension(*run.formParameters->file(), "log").path();
  // Behind the store's queued additions of every line posted so far.
  KivTaskQueue::current().post([path] {
    try {
      WorkerRunnerModel::store().writeToFile(path);
    } catch (const std::exception& error) {
      Logger::get("WorkerRunner").severe(error.what());
    }
  });
}

// Closes a run that could not start, whose job threw, or whose closing steps threw. The abort
// request covers a worker that is still registered and may be busy. The exception itself is
// reported first, then the general error and abort texts.
void WorkerRunControl::onError(Run& run, std::exception_ptr error) {
  auto& model = env_.model;
  env_.bus.fire(ReadyEvent{});
  model.setAborting(true);
  if (const auto& port = model.abortPort()) port->send(AbortEvent{});
  if (run.sendPort) {
    const RunnerSendPort& port = *run.sendPort;
    SendPortExtension::sendException(port, error);
    SendPortExtension::sendBreadCrumb(port, run.texts->error());
    port.send(std::string("."));
    SendPortExtension::sendError(port, run.texts->error());
    SendPortExtension::sendError(port, run.texts->processingAborted());
  } else {
    // Without a send port the run failed while its port was being made, so the exception goes
    // straight to the model.
    showException(ExceptionEvent{WorkerException(error)});
  }
  ended(run);
}

// Marks the run as finished but keeps it for kPortLinger, because its last messages are still
// matched to it by id. The timer belongs to the Run, and its callback removes that Run from the
// list.
void WorkerRunControl::ended(Run& run) {
  run.over = true;
  run.closeTimer =
      env_.timers.start(kPortLinger, [this, alive = std::weak_ptr<bool>(alive_), id = run.id] {
        if (alive.expired()) return;
        std::erase_if(runs_, [id](const std::unique_ptr<Run>& r) { return r->id == id; });
      });
}

// A thrown value that is not a std::exception gives one error line and no toast. For the known
// header and sheet exceptions an explaining line is added ahead of the headline.
void WorkerRunControl::showException(const ExceptionEvent& event) {
  const WorkerException& e = event.exception;
  auto& model = env_.model;
  if (!e.isError()) {
    model.addLogInfo(KivLogInfo(ErrorSeverity::error, e.toString()));
    return;
  }
  const auto texts = env_.currentTexts();
  if (e.is<DuplicateHeadersException>()) {
    model.addLogInfo(KivLogInfo(ErrorSeverity::error, texts->duplicateHeadersDetected(), true));
  } else if (e.is<MissingHeadersException>()) {
    model.addLogInfo(KivLogInfo(ErrorSeverity::error, texts->missingHeadersDetected(), true));
  } else if (e.is<MissingSheetsException>()) {
    model.addLogInfo(KivLogInfo(ErrorSeverity::error, texts->missingSheetsDetected(), true));
  }
  // WorkerException leaves the message unset when what() is empty, and the log and the toast then
  // show "--".
  const std::string headline = e.message().value_or("--");
  model.addLogInfo(KivLogInfo(ErrorSeverity::error, headline, true));
  // C++ exceptions carry no stack trace: there are no stack lines to add.
  if (env_.showToast) env_.showToast(headline);
}
