/*
 * Runs one job at a time on a worker thread and keeps the messages it sends for the caller to wait
 * on and inspect. The worker executes the entry, while a collector thread moves messages from the
 * runner port into messages_. mutex_ guards messages_, running_ and error_, and changed_ wakes the
 * waiting callers after each message. A run ends for the caller when the collector meets the end
 * marker, not when the entry returns, so the messages sent ahead of the marker are stored by then.
 */
#include "pellmoor/job_driver.h"

#include <stdexcept>

#include "pellmoor/pellmoor_worker.h"
#include "pkg_core/kiv_uuid_factory.h"
#include "pkg_core/number_text.h"

// The uuid keeps a job's own text from being mistaken for the marker. The collector starts right
// here, so the members collect() uses must be declared before collector_ in the class.
JobDriver::JobDriver()
    : endOfRun_("end of run " + KivUuidFactory::instance().v4()),
      collector_([this] { collect(); }),
      worker_(std::make_unique<ui_engine::WorkerThread>()) {}

// The worker goes first, as its task still sends to the port. The port is closed before the join
// because collect() loops until receive() gives nothing.
JobDriver::~JobDriver() {
  worker_.reset();
  runnerPort_.close();
  collector_.join();
}

PellmoorWorkerParameters JobDriver::parameters(const std::filesystem::path& projectRoot,
                                               const std::string& locale) const {
  PellmoorWorkerParameters parameters(runnerPort_.sendPort(), lookupSimpleRunnerText(locale),
                                      lookupPellmoorText(locale));
  parameters.projectRoot = projectRoot;
  parameters.customer = CustomerExtension::fromPath(projectRoot.string());
  return parameters;
}

void JobDriver::collect() {
  while (std::optional<RunnerMessage> message = runnerPort_.receive()) {
    std::lock_guard lock(mutex_);
    // The marker itself is not stored, so callers never see it among the messages.
    if (const auto* text = std::get_if<std::string>(&*message); text && *text == endOfRun_) {
      running_ = false;
    } else {
      messages_.push_back(std::move(*message));
    }
    changed_.notify_all();
  }
}

void JobDriver::start(const PellmoorWorkerParameters& parameters, Entry entry) {
  {
    std::lock_guard lock(mutex_);
    if (running_) throw std::logic_error("A job is running already");
    running_ = true;
    messages_.clear();
    error_ = nullptr;
  }
  if (!entry) entry = [](const PellmoorWorkerParameters& p) { myWorkerCallback(p); };
  // The task owns copies of the parameters and the entry, because start() returns without waiting
  // for it.
  worker_->post([this, parameters, entry = std::move(entry)] {
    // The exception is kept instead of leaving the thread, so the marker is still sent and wait()
    // returns; error_ is set before that.
    std::exception_ptr error;
    try {
      entry(parameters);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      error_ = error;
    }
    // After everything the entry posted, on the same port.
    runnerPort_.sendPort().send(endOfRun_);
  });
}

// Tests messages already stored as well as new ones, each once, with mutex_ held. The index stays
// valid when messages_ grows during the wait. running_ is looked at after the messages, so a match
// just before the end still counts; false means that the run ended without one.
bool JobDriver::waitFor(const std::function<bool(const RunnerMessage&)>& test) {
  std::unique_lock lock(mutex_);
  std::size_t checked = 0;
  for (;;) {
    for (; checked < messages_.size(); ++checked) {
      if (test(messages_[checked])) return true;
    }
    if (!running_) return false;
    changed_.wait(lock);
  }
}

// Searches from the back for the latest RegisterEvent, whose port reaches the job; false when the
// job has not registered yet. start() clears the list, so an earlier run's port is not used.
bool JobDriver::abort() {
  std::lock_guard lock(mutex_);
  for (auto message = messages_.rbegin(); message != messages_.rend(); ++message) {
    if (const auto* registered = std::get_if<RegisterEvent>(&*message)) {
      return registered->sendPort.send(AbortEvent{});
    }
  }
  return false;
}

JobDriver::Result JobDriver::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !running_; });
  return Result{messages_, error_};
}

JobDriver::Result JobDriver::run(const PellmoorWorkerParameters& parameters, Entry entry) {
  start(parameters, std::move(entry));
  return wait();
}

// Gives one line per message, such as "error*: text" for a bold error or "progress 2/5".
std::string describeMessage(const RunnerMessage& message) {
  if (const auto* text = std::get_if<std::string>(&message)) return "text: " + *text;
  if (const auto* info = std::get_if<KivLogInfo>(&message)) {
    const ErrorSeverity severity = info->severity();
    const std::string kind = severity == ErrorSeverity::error     ? "error"
                             : severity == ErrorSeverity::warning ? "warning"
                             : severity == ErrorSeverity::info    ? "info"
                                                                  : "other";
    return kind + (info->bold() ? "*: " : ": ") + info->message();
  }
  if (const auto* progress = std::get_if<ProgressEvent>(&message)) {
    return std::string(progress->secondary ? "secondary " : "progress ") +
           intToText(progress->current) + "/" + intToText(progress->total);
  }
  if (const auto* crumb = std::get_if<BreadCrumbItem>(&message)) return "crumb: " + crumb->label;
  if (std::holds_alternative<RegisterEvent>(message)) return "register";
  if (const auto* exception = std::get_if<ExceptionEvent>(&message)) {
    return "exception: " + exception->exception.toString();
  }
  if (std::holds_alternative<ClearEvent>(message)) return "clear";
  return "abort";
}
