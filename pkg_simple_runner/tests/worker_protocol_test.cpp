/*
 * Checks the messages a worker sends to the runner and the abort that travels back. The runner's
 * side collects whatever its port delivers into a list; worker code posts through a copy of the
 * send port, and the test then turns the runner's loop until the expected number has arrived. Log
 * text is also checked on its own, for how it is split into lines and which of them are bold.
 */
#include <gtest/gtest.h>

#include <thread>

#include "pkg_simple_runner/plain_text_lines.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_simple_runner/worker_port.h"

namespace {

// The runner's side: a runner port whose messages arrive on a main loop of
// the test's own.
class RunnerSide {
 public:
  RunnerSide()
      : context_(g_main_context_new()),
        port_([this](RunnerMessage message) { received.push_back(std::move(message)); }, context_) {
  }
  ~RunnerSide() {
    // The port is closed while its context still exists; only then is the context released.
    port_.close();
    g_main_context_unref(context_);
  }

  RunnerSendPort sendPort() const { return port_.sendPort(); }

  // Runs the loop until `count` messages have arrived (or ten seconds).
  void awaitMessages(std::size_t count) {
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (received.size() < count && g_get_monotonic_time() < deadline) {
      g_main_context_iteration(context_, FALSE);
    }
    // Equality also catches surplus messages, since the list may grow past the count. A failure
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(received.size(), count);
  }

  // Throws when there is no such message or when it is not a log line, which fails the test.
  const KivLogInfo& line(std::size_t index) const {
    return std::get<KivLogInfo>(received.at(index));
  }

  std::vector<RunnerMessage> received;

 private:
  // Declared before port_, because members are initialised in declaration order and the port is
  // given this context.
  GMainContext* context_;
  ui_engine::ReceivePort<RunnerMessage> port_;
};

struct ParserFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(PlainTextLogLines, SeverityComesFromTheMessageKindNotItsWords) {
  struct Line {
    const char* text;
    bool bold;
  };
  // Text is split at each line break, and a trailing break yields an empty last line: "Created
  // stack: /p/a.pdf\n" gives two. A line is bold only if it starts with #, which stays in the
  // text, so "a # inside" is not.
  struct Case {
    const char* message;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      // Words that name an error in either language make no error line.
      {"Error: bad sheet\nsecond", {{"Error: bad sheet", false}, {"second", false}}},
      {"eerste\nFout in blad", {{"eerste", false}, {"Fout in blad", false}}},
      {"Created stack: /projects/Errors/Fout/a.pdf",
       {{"Created stack: /projects/Errors/Fout/a.pdf", false}}},
      {"# Distribution", {{"# Distribution", true}}},
      {"Created stack: /p/a.pdf\n", {{"Created stack: /p/a.pdf", false}, {"", false}}},
      {"a # inside\n#second", {{"a # inside", false}, {"#second", true}}},
  };
  for (const auto& c : cases) {
    const auto lines = plainTextLogLines(c.message);
    // Stops here on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.message;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].severity(), ErrorSeverity::info) << c.message << " line " << i;
      EXPECT_EQ(lines[i].message(), c.lines[i].text);
      EXPECT_EQ(lines[i].bold(), c.lines[i].bold) << c.message << " line " << i;
    }
  }
}

TEST(SendPortExtension, PostsFromTheWorkerThreadInOrder) {
  RunnerSide runner;
  std::thread worker([port = runner.sendPort()] {
    SendPortExtension::sendBreadCrumb(port, "Preparing");
    SendPortExtension::sendWarning(port, "Missing @topvel", true);
    SendPortExtension::sendError(port, "Sheet unreadable");
    SendPortExtension::sendProgressSecondary(port, 3, 7);
    port.send(std::string("Created stack: /p/a.pdf"));
  });
  // The worker is finished before the loop is first turned, so all five messages have to wait in
  // the queue and still come out in the order sent.
  worker.join();
  runner.awaitMessages(5);
  EXPECT_EQ(std::get<BreadCrumbItem>(runner.received[0]).label, "Preparing");
  EXPECT_EQ(runner.line(1).severity(), ErrorSeverity::warning);
  EXPECT_EQ(runner.line(1).message(), "Missing @topvel");
  EXPECT_TRUE(runner.line(1).bold());
  EXPECT_EQ(runner.line(2).severity(), ErrorSeverity::error);
  EXPECT_FALSE(runner.line(2).bold());
  const auto progress = std::get<ProgressEvent>(runner.received[3]);
  EXPECT_EQ(progress.current, 3);
  EXPECT_EQ(progress.total, 7);
  EXPECT_TRUE(progress.secondary);
  EXPECT_EQ(std::get<std::string>(runner.received[4]), "Created stack: /p/a.pdf");
}

TEST(SendPortExtension, AnErrorTravelsAsAnEventAndKeepsItsClass) {
  RunnerSide runner;
  try {
    throw ParserFailure("Duplicate headers: Filiaal");
  } catch (...) {
    SendPortExtension::sendException(runner.sendPort(), std::current_exception());
  }
  runner.awaitMessages(1);
  const WorkerException& exception = std::get<ExceptionEvent>(runner.received[0]).exception;
  EXPECT_TRUE(exception.isError());
  // The thrown class can still be asked for after the trip, as can its base; the unrelated
  // std::logic_error is denied.
  EXPECT_TRUE(exception.is<ParserFailure>());
  EXPECT_TRUE(exception.is<std::runtime_error>());
  EXPECT_FALSE(exception.is<std::logic_error>());
  EXPECT_EQ(exception.message(), "Duplicate headers: Filiaal");
  EXPECT_EQ(exception.typeName(), "(anonymous namespace)::ParserFailure");
}

TEST(SendPortExtension, OtherThrownValuesBecomeErrorLines) {
  RunnerSide runner;
  const auto port = runner.sendPort();
  try {
    throw std::string("first\nsecond");
  } catch (...) {
    SendPortExtension::sendException(port, std::current_exception());
  }
  try {
    throw 42;
  } catch (...) {
    SendPortExtension::sendException(port, std::current_exception());
  }
  // The thrown string becomes one line per line of text, the number a single fixed line: two plus
  // one makes three.
  runner.awaitMessages(3);
  const char* expected[] = {"first", "second", "Unknown exception"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(runner.line(i).severity(), ErrorSeverity::error);
    EXPECT_EQ(runner.line(i).message(), expected[i]);
    EXPECT_FALSE(runner.line(i).bold());
  }
}

TEST(WorkerPort, RegistersFirstAndAnswersAnAbort) {
  for (const auto& texts : {lookupSimpleRunnerText("en_US"), lookupSimpleRunnerText("nl_NL")}) {
    RunnerSide runner;
    const WorkerParameters parameters(runner.sendPort(), texts);
    std::atomic<bool> sawAbort = false;
    std::atomic<bool> release = false;
    // The worker spins until released, which keeps its port open while the test sends the abort.
    std::thread worker([&] {
      WorkerPort port(parameters);
      SendPortExtension::sendBreadCrumb(parameters.sendPort, texts->preparing());
      while (!release) std::this_thread::yield();
      sawAbort = port.isAborted();
    });
    runner.awaitMessages(2);
    // The port is created before the breadcrumb is sent, so its registration comes first and hands
    // the runner the address for aborts.
    ASSERT_TRUE(std::holds_alternative<RegisterEvent>(runner.received[0]));
    EXPECT_EQ(std::get<BreadCrumbItem>(runner.received[1]).label, texts->preparing());

    std::get<RegisterEvent>(runner.received[0]).sendPort.send(AbortEvent{});
    runner.awaitMessages(3);
    // The worker is still spinning at this point, so the answer comes from the port itself and not
    // from the job's own steps.
    EXPECT_EQ(runner.line(2).severity(), ErrorSeverity::error);
    EXPECT_EQ(runner.line(2).message(), texts->abortProcessing());
    // Released only after the answer has arrived, so the worker reads isAborted() once the abort
    // has been handled.
    release = true;
    worker.join();
    EXPECT_TRUE(sawAbort);
    // The port was destroyed when the worker's function ended, so sending to it now returns false.
    EXPECT_FALSE(std::get<RegisterEvent>(runner.received[0]).sendPort.send(AbortEvent{}))
        << "the worker port closes with the job";
  }
}

}  // namespace
