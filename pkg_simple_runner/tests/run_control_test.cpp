/*
 * Runs WorkerRunControl with real worker threads and a real main loop, and checks what the user
 * would see of a run: log lines, crumbs, toasts, bus events and the log file. A test passes its
 * job to control(), starts it with process() and turns the main loop with awaitReady(), since the
 * worker's messages are handled there. The log store and the crumbs are static in
 * WorkerRunnerModel and so outlive a test; the fixture clears them at the start. Time for closing
 * a run's port comes from a manual clock, while waiting for messages uses real time.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "ferrowin_test/main_loop.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "pkg_data_parser/data_parser_exceptions.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_simple_runner/worker_port.h"
#include "pkg_simple_runner/worker_run_control.h"

namespace fs = std::filesystem;

namespace {

using ferrowin_test::turnMainLoopUntil;

// Lets the main loop handle what is queued now (port messages, the store's
// queued additions, its paced change stream).
void settle() {
  // The condition is the deadline itself, so this turns the loop for the full 250 ms whatever
  // arrives. That also makes it fit for showing that something does not happen.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  turnMainLoopUntil([&] { return std::chrono::steady_clock::now() >= until; });
}

// A form whose file lies in the test's folder, so that the run's log, "stacks demo.log", ends up
// there too. The valid switch decides whether process() may start a run.
class TestForm : public FormParametersProvider {
 public:
  explicit TestForm(const fs::path& folder) {
    setFile(std::make_shared<File>((folder / "stacks demo.gui").string()));
  }
  nlohmann::ordered_json toJson() const override {
    auto map = FormParametersProvider::toJson();
    map["root"] = "/projects/demo";
    return map;
  }
  bool doValidate() override { return valid; }
  bool valid = true;
};

// The job's parameters; tells when the job has let go of them.
struct JobParameters : WorkerParameters {
  // The flag is shared with the fixture because it must still be readable after this object is
  // destroyed.
  JobParameters(const WorkerParameters& runner, std::shared_ptr<std::atomic<bool>> released)
      : WorkerParameters(runner.sendPort, runner.text), released(std::move(released)) {}
  ~JobParameters() override { *released = true; }
  std::shared_ptr<std::atomic<bool>> released;
};

struct Fixture : ::testing::Test {
  // The process id and the test name together keep test processes that run side by side out of
  // each other's folders.
  Fixture()
      : folder(fs::temp_directory_path() /
               ("run_control_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A killed process may have left a folder under the same id and name; an old log file in it
    // would upset the checks on logFile().
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Lines and crumbs of the previous test would otherwise still be in the static store, and the
    // tests check positions counted from its start.
    model.clear();
    form = std::make_unique<TestForm>(folder);
    // The three handlers write to one list, so a test can check the order of events of different
    // types.
    busyEvents = bus.on<BusyEvent>([this](const BusyEvent&) { events.push_back("busy"); });
    readyEvents = bus.on<ReadyEvent>([this](const ReadyEvent&) { events.push_back("ready"); });
    progressEvents = bus.on<ProgressEvent>([this](const ProgressEvent& e) {
      events.push_back((e.secondary ? "secondary " : "primary ") + std::to_string(e.current) + "/" +
                       std::to_string(e.total));
    });
  }
  ~Fixture() override { fs::remove_all(folder); }

  // Builds the run control around the given job and keeps it in control_; the returned reference
  // holds until the next call or the end of the fixture. The second function of the Worker makes
  // the job's parameters when a run starts, so builderFails may be set at any time before
  // process().
  WorkerRunControl& control(Worker::Callback entry) {
    Worker worker{std::move(entry), [this](KivBuildContext*, FormParametersProvider&,
                                           const WorkerParameters& runner) {
                    if (builderFails) throw std::runtime_error("builder broke");
                    return std::make_shared<JobParameters>(runner, released);
                  }};
    control_ = std::make_unique<WorkerRunControl>(WorkerRunControl::Environment{
        bus, model, queue, canForwardTo, std::move(worker),
        [] { return std::make_shared<const SimpleRunnerTextEn>(); },
        [this](const std::string& text) { toasts.push_back(text); }, clock});
    return *control_;
  }

  // Runs until the run's closing lines are in the store.
  void awaitReady(std::size_t readyEvents = 1) {
    // Counts the ready events since the start of the test, not since the call: a test that awaits
    // its second run passes 2.
    ASSERT_TRUE(turnMainLoopUntil([&] {
      return std::count(events.begin(), events.end(), "ready") >= std::ptrdiff_t(readyEvents);
    }));
    // The ready event can arrive before the last lines have passed through the store's queue, so
    // the queue gets time to empty.
    settle();
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& line : WorkerRunnerModel::store().lines()) texts.push_back(line.message());
    return texts;
  }
  // Finds the first line with exactly this text. A missing line throws, which gtest reports as a
  // failure of the test, so callers need no check of their own.
  const KivLogInfo& lineWith(const std::string& text) const {
    for (const auto& line : WorkerRunnerModel::store().lines()) {
      if (line.message() == text) return line;
    }
    throw std::runtime_error("no log line " + text);
  }
  std::vector<std::string> crumbs() const {
    std::vector<std::string> labels;
    for (const auto& crumb : WorkerRunnerModel::crumbs()) labels.push_back(crumb.label);
    return labels;
  }
  fs::path logFile() const { return folder / "stacks demo.log"; }

  fs::path folder;
  KivEventBus bus;
  WorkerRunnerModel model{
      KivBuildVersion("pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 1", "Version 0.1.18")};
  QueueProvider queue;
  CanForwardToProvider canForwardTo;
  // Stands still until a test advances it, so the time a test really takes never closes a run's
  // port.
  KivManualClock clock;
  std::unique_ptr<TestForm> form;
  std::vector<std::string> events;
  std::vector<std::string> toasts;
  bool builderFails = false;
  std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
  KivEventBus::Subscription busyEvents, readyEvents, progressEvents;
  // Declared last and so destroyed first, while the bus, the model and the queue it was given
  // still exist.
  std::unique_ptr<WorkerRunControl> control_;
};

using RunControl = Fixture;

// Takes milliseconds and prints six decimals: 65,250 ms is 1 minute, 5 seconds and 250 ms, so
// "0:01:05.250000". Hours do not roll over into days, as 108,000,000 ms gives "30:00:00.000000",
// and zero or less gives "--".
TEST(RunDuration, FormatsHoursMinutesAndMicroseconds) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "--"},
      {-5, "--"},
      {1, "0:00:00.001000"},
      {65'250, "0:01:05.250000"},
      {3'723'004, "1:02:03.004000"},
      {36'000'000 * 3, "30:00:00.000000"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(formattedRunDuration(ms), text) << ms;
}

TEST_F(RunControl, EveryMessageKindOfTheWorkerReachesLogCrumbsAndBus) {
  std::thread::id workerThread;
  auto& runner = control([&](std::shared_ptr<WorkerParameters> p) {
    // Written in the worker and read by the test after awaitReady(), when the job has ended.
    workerThread = std::this_thread::get_id();
    WorkerPort port(*p);
    const auto& out = p->sendPort;
    for (const char* phase : {"Preparing", "Pass 1", "Pass 2", "Pictures", "Lists"}) {
      SendPortExtension::sendBreadCrumb(out, phase);
    }
    out.send(KivLogInfo(ErrorSeverity::info, "/projects/demo/list 1.xlsx", true));
    SendPortExtension::sendWarning(out, "Missing @topvel");
    SendPortExtension::sendError(out, "Sheet unreadable");
    // One message with a line break becomes two log lines. The word "Error" in the path must not
    // make the first one an error, and the leading "#" makes the second one bold.
    out.send(std::string("Created stack: /projects/Error reports/stack 1.pdf\n# Totals"));
    out.send(ProgressEvent{1, 4, false});
    SendPortExtension::sendProgressSecondary(out, 3, 7);
    // An exception sent as a message does not end the job as a thrown one would: the run still
    // closes with its ready line.
    SendPortExtension::sendException(
        out, std::make_exception_ptr(DuplicateHeadersException("Sheet 'Blad1': A, A")));
  });
  std::ofstream(logFile()) << "the previous run\n";
  runner.process(*form);
  // The log file of the previous run is gone before the worker starts.
  EXPECT_FALSE(fs::exists(logFile()));
  awaitReady();

  EXPECT_NE(workerThread, std::this_thread::get_id());
  const std::vector<std::string> expectedEvents = {"busy", "primary 1/4", "secondary 3/7", "ready"};
  EXPECT_EQ(events, expectedEvents);

  const auto texts = messages();
  ASSERT_GE(texts.size(), 12u);
  EXPECT_EQ(texts[0], model.logHeader());
  EXPECT_EQ(texts[1], ".");
  EXPECT_EQ(texts[2], "Start");
  EXPECT_EQ(texts[3], ".");
  // Directly after the four opening lines, although five crumbs were sent before it: those phases
  // add no lines to the log.
  EXPECT_EQ(texts[4], "/projects/demo/list 1.xlsx");
  EXPECT_EQ(lineWith("Missing @topvel").severity(), ErrorSeverity::warning);
  EXPECT_EQ(lineWith("Sheet unreadable").severity(), ErrorSeverity::error);
  EXPECT_EQ(lineWith("Created stack: /projects/Error reports/stack 1.pdf").severity(),
            ErrorSeverity::info);
  EXPECT_TRUE(lineWith("# Totals").bold());
  const auto& headline = lineWith("Duplicate headers detected in sheet");
  EXPECT_TRUE(headline.bold());
  EXPECT_EQ(headline.severity(), ErrorSeverity::error);
  // Built by the same conversion that the run uses, so the test does not fix the wording of the
  // message.
  const std::string message =
      *WorkerException(std::make_exception_ptr(DuplicateHeadersException("Sheet 'Blad1': A, A")))
           .message();
  EXPECT_TRUE(lineWith(message).bold());
  EXPECT_EQ(toasts, std::vector<std::string>{message});

  // The closing lines: ".", the ready line, "." (errors seen), the bold verdict.
  const std::size_t n = texts.size();
  EXPECT_EQ(texts[n - 4], ".");
  // rfind with position 0 tests for a prefix. The rest of the duration differs from run to run, so
  // just the hours and minutes are fixed.
  EXPECT_EQ(texts[n - 3].rfind("Ready (0:00:", 0), 0u) << texts[n - 3];
  EXPECT_EQ(texts[n - 2], ".");
  EXPECT_EQ(texts[n - 1], "Completed with errors");
  EXPECT_TRUE(lineWith("Completed with errors").bold());

  // Start, five phases and Ready: seven crumbs, so the bar starts with "...".
  const std::vector<std::string> expectedCrumbs = {"...",      "Pass 1", "Pass 2",
                                                   "Pictures", "Lists",  "Ready"};
  EXPECT_EQ(crumbs(), expectedCrumbs);
  // The finished run takes its abort port back out of the model, so that a later abort cannot
  // reach it.
  EXPECT_FALSE(model.abortPort().has_value());
  EXPECT_FALSE(model.aborting());

  // The run log holds every line of the run, the closing ones included.
  ASSERT_TRUE(turnMainLoopUntil([&] { return fs::exists(logFile()); }));
  std::ifstream in(logFile());
  std::vector<std::string> fileLines;
  for (std::string line; std::getline(in, line);) fileLines.push_back(line);
  // n was counted after the closing lines, so an equal size shows that the file was written after
  // them as well.
  ASSERT_EQ(fileLines.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(fileLines[i], WorkerRunnerModel::store().lines()[i].toString());
  }
}

TEST_F(RunControl, AQuietRunEndsWithTheReadyLineOnly) {
  auto& runner = control([](std::shared_ptr<WorkerParameters> p) {
    p->sendPort.send(std::string("Created stack: /p/a.pdf"));
  });
  runner.process(*form);
  awaitReady();
  const auto texts = messages();
  // Four opening lines, the job's own line, "." and the ready line. Without errors there is no
  // second "." and no verdict.
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[4], "Created stack: /p/a.pdf");
  EXPECT_EQ(texts[5], ".");
  EXPECT_EQ(texts[6].rfind("Ready (", 0), 0u);
  EXPECT_EQ(crumbs(), (std::vector<std::string>{"Start", "Ready"}));
}

TEST_F(RunControl, AbortStopsALongRunAndTheClosingLinesFollow) {
  std::atomic<bool> sawAbort{false};
  auto& runner = control([&](std::shared_ptr<WorkerParameters> p) {
    WorkerPort port(*p);
    SendPortExtension::sendBreadCrumb(p->sendPort, "Processing");
    // A long job that looks at its abort flag between its steps.
    for (int step = 0; step < 2000 && !port.isAborted(); ++step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sawAbort = port.isAborted();
  });
  runner.process(*form);
  // The worker's port registers itself through a message, so the loop must turn until the model
  // knows it; before that, abort() has nowhere to send.
  ASSERT_TRUE(turnMainLoopUntil([&] { return model.abortPort().has_value(); }));
  runner.abort();
  // Set at once by abort(), without waiting for the worker to react.
  EXPECT_TRUE(model.aborting());
  awaitReady();
  EXPECT_TRUE(sawAbort);
  const auto texts = messages();
  const std::size_t n = texts.size();
  ASSERT_GE(n, 6u);
  EXPECT_EQ(lineWith("Abort processing").severity(), ErrorSeverity::error);
  EXPECT_EQ(texts[n - 5], ".");
  EXPECT_EQ(texts[n - 4].rfind("Ready (", 0), 0u);
  EXPECT_EQ(texts[n - 3], "Processing is aborted, output may be incomplete (or removed)!");
  EXPECT_EQ(lineWith(texts[n - 3]).severity(), ErrorSeverity::error);
  EXPECT_EQ(texts[n - 2], ".");
  // The "Abort processing" line has error severity, so an aborted run gets this verdict without
  // any error from the job.
  EXPECT_EQ(texts[n - 1], "Completed with errors");
  EXPECT_EQ(crumbs().back(), "Ready");
  EXPECT_FALSE(model.aborting());
}

TEST_F(RunControl, AFailingJobIsReportedAndReleasesItsResources) {
  auto& runner = control([](std::shared_ptr<WorkerParameters> p) {
    WorkerPort port(*p);
    throw std::runtime_error("Distribution list unreadable");
  });
  runner.process(*form);
  // A failed run fires the ready event too, so the same wait works; the crumb and the log lines
  // tell the difference.
  awaitReady();
  EXPECT_TRUE(*released) << "the job's parameters outlived the failed job";
  const auto texts = messages();
  const std::size_t n = texts.size();
  ASSERT_GE(n, 4u);
  EXPECT_EQ(texts[n - 4], "Distribution list unreadable");
  EXPECT_TRUE(lineWith("Distribution list unreadable").bold());
  EXPECT_EQ(texts[n - 3], ".");
  EXPECT_EQ(texts[n - 2], "Error");
  EXPECT_EQ(texts[n - 1], "Processing is aborted, output may be incomplete (or removed)!");
  EXPECT_EQ(crumbs().back(), "Error");
  EXPECT_EQ(toasts, std::vector<std::string>{"Distribution list unreadable"});
  // Gives a late write of the log file time to show up before the test claims there is none.
  settle();
  EXPECT_FALSE(fs::exists(logFile())) << "a failed run writes no log file";
}

TEST_F(RunControl, AFailingParametersBuilderStartsNothingAndKeepsTheOldLog) {
  builderFails = true;
  std::atomic<bool> ran{false};
  auto& runner = control([&](std::shared_ptr<WorkerParameters>) { ran = true; });
  std::ofstream(logFile()) << "the previous run\n";
  runner.process(*form);
  awaitReady();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(fs::exists(logFile()));
  const auto texts = messages();
  // The header and "Start" are missing, as the run broke off before its opening lines. For the
  // same reason the old log file is still there.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "builder broke");
  EXPECT_EQ(texts[1], ".");
  EXPECT_EQ(texts[2], "Error");
  EXPECT_EQ(crumbs(), std::vector<std::string>{"Error"});
}

TEST_F(RunControl, AnInvalidFormStartsNothing) {
  form->valid = false;
  std::atomic<bool> ran{false};
  auto& runner = control([&](std::shared_ptr<WorkerParameters>) { ran = true; });
  runner.process(*form);
  // There is no event to wait for here, so the loop turns for a fixed time before the test checks
  // that nothing happened.
  settle();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(runner.openRuns(), 0u);
}

TEST_F(RunControl, ARunAfterAFailureNeverSendsItsAbortToTheOldWorker) {
  int oldAborts = 0;
  int newAborts = 0;
  // Both ports belong to the test and stay open through both runs, so an abort sent to the wrong
  // one is still counted.
  ui_engine::ReceivePort<AbortEvent> oldWorker([&](AbortEvent) { ++oldAborts; });
  ui_engine::ReceivePort<AbortEvent> newWorker([&](AbortEvent) { ++newAborts; });
  std::promise<void> registerNow;
  auto gate = registerNow.get_future().share();
  std::promise<void> finishNow;
  auto finish = finishNow.get_future().share();
  std::atomic<int> run{0};
  // The first run's worker registers a port that stays open, then fails.
  auto& runner = control([&, oldPort = oldWorker.sendPort(),
                          newPort = newWorker.sendPort()](std::shared_ptr<WorkerParameters> p) {
    if (++run == 1) {
      p->sendPort.send(RegisterEvent{oldPort});
      throw std::runtime_error("first run broke");
    }
    // Holds the second run before its registration, so that the test can abort in that gap.
    gate.wait();
    p->sendPort.send(RegisterEvent{newPort});
    // Keeps the worker busy until the second abort is sent; if the job ended earlier, the run
    // would withdraw its port from the model first.
    finish.wait();
  });
  runner.process(*form);
  awaitReady();
  // The failure itself tells the first run's worker to stop.
  EXPECT_EQ(oldAborts, 1);

  runner.process(*form);
  ASSERT_TRUE(turnMainLoopUntil([&] { return events.size() == 3; }));  // busy, ready, busy
  EXPECT_FALSE(model.abortPort().has_value());
  // Abort before the new worker has registered: nothing goes to the old one.
  runner.abort();
  registerNow.set_value();
  ASSERT_TRUE(turnMainLoopUntil([&] { return model.abortPort().has_value(); }));
  runner.abort();
  finishNow.set_value();
  awaitReady(2);
  // Two aborts were asked for in this run and the new port got one in all.
  EXPECT_EQ(newAborts, 1);
  EXPECT_EQ(oldAborts, 1) << "the old worker's port got the new run's abort";
}

TEST_F(RunControl, TheRunPortClosesFiveSecondsAfterTheEnd) {
  auto& runner = control([](std::shared_ptr<WorkerParameters>) {});
  runner.process(*form);
  awaitReady();
  EXPECT_EQ(runner.openRuns(), 1u);
  // 4999 ms leaves the port open and one more makes 5000, which closes it. The real time spent in
  // awaitReady() does not count.
  clock.advance(std::chrono::milliseconds(4999));
  EXPECT_EQ(runner.openRuns(), 1u);
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(runner.openRuns(), 0u);
}

TEST_F(RunControl, FormEventsAndAThrownTextBecomeLogLines) {
  // The returned reference is not needed: the control listens to the bus from its construction, so
  // events fired without any run reach the log.
  control([](std::shared_ptr<WorkerParameters>) {});
  bus.fire(ClearEvent{});
  bus.fire(FormInfoEvent{"Customer: Tovik", ErrorSeverity::warning});
  bus.fire(FormErrorEvent{"Shop 12 has no address"});
  bus.fire(ExceptionEvent{WorkerException(std::make_exception_ptr(std::string("plain text")))});
  bus.fire(ExceptionEvent{WorkerException(std::make_exception_ptr(std::runtime_error("")))});
  settle();
  ASSERT_EQ(messages(), (std::vector<std::string>{"Customer: Tovik", "Shop 12 has no address",
                                                  "plain text", "--"}));
  const auto& lines = WorkerRunnerModel::store().lines();
  EXPECT_EQ(lines[0].severity(), ErrorSeverity::info);
  EXPECT_EQ(lines[1].severity(), ErrorSeverity::error);
  EXPECT_FALSE(lines[1].bold());
  // A thrown text gives a plain line and no toast, whereas the std::exception after it gives a
  // bold line and the single toast.
  EXPECT_FALSE(lines[2].bold());
  EXPECT_TRUE(lines[3].bold());
  EXPECT_EQ(toasts, std::vector<std::string>{"--"});
}

TEST(WorkerRunnerModelCrumbs, SixShowWholeTheSeventhBringsTheEllipsis) {
  WorkerRunnerModel model(KivBuildVersion::defaultRecord());
  model.clear();
  for (int i = 1; i <= 6; ++i) model.addCrumb({"c" + std::to_string(i)});
  std::vector<std::string> labels;
  for (const auto& c : WorkerRunnerModel::crumbs()) labels.push_back(c.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6"}));
  // With nine crumbs the bar shows "..." and the last five, c5 to c9, so it stays at six entries.
  for (int i = 7; i <= 9; ++i) model.addCrumb({"c" + std::to_string(i)});
  labels.clear();
  for (const auto& c : WorkerRunnerModel::crumbs()) labels.push_back(c.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"...", "c5", "c6", "c7", "c8", "c9"}));
  EXPECT_TRUE(WorkerRunnerModel::crumbs().front().ellipsis);
}

}  // namespace
