/*
 * Runs the startup package manager check and the ready gate against small shell scripts that play
 * the part of brew, mono and the bridge. Each test gets an empty directory whose tools folder is
 * handed to the services, so what a script prints and how it exits decides the result. Answers
 * arrive asynchronously, so the tests turn the GLib main loop until a condition holds; the gate
 * test without a bridge steps a manual clock instead.
 */
#include "pkg_simple_runner/shell_startup.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include "ferrowin_test/main_loop.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using ferrowin_test::turnMainLoopUntil;

// The process id and the test name in the path keep simultaneous runs and different tests out of
// each other's files.
struct Scratch : ::testing::Test {
  Scratch()
      : root(fs::temp_directory_path() /
             ("shell_startup_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Process ids are reused, so a directory left by an interrupted run is cleared first; an old
    // tools/brew in it would otherwise answer.
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::create_directories(root / "tools");
  }
  ~Scratch() override { fs::remove_all(root); }
  // Writes an executable shell script, replacing one of the same name. The stream is a temporary
  // that closes at the end of its statement, so the file is complete before anything runs it.
  void tool(const std::string& name, const std::string& body) {
    const fs::path path = root / "tools" / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  BrewService brew() { return BrewService((root / "home").string(), (root / "tools").string()); }
  fs::path root;
};

using PackageManager = Scratch;

TEST_F(PackageManager, TheReminderFollowsTheAnswerWithoutHoldingUpTheWindow) {
  struct Case {
    const char* script;  // none: no package manager at all
    PackageManagerCheck::Outcome outcome;
    bool reminded;
  };
  using O = PackageManagerCheck::Outcome;
  // Only a printed version requirement counts as outdated. Blank lines and a failing run both read
  // as up to date, so being offline brings no reminder.
  const Case cases[] = {
      {"echo 'cairo (1.16) < 1.18'", O::outdated, true},
      {"echo\necho", O::upToDate, false},
      {"echo 'Error: no network' >&2\nexit 1", O::upToDate, false},
      {nullptr, O::absent, false},
  };
  for (const auto& c : cases) {
    // Without this the last case, which writes no script, would still find the one from the case
    // before it.
    fs::remove(root / "tools" / "brew");
    if (c.script) tool("brew", c.script);
    auto manager = brew();
    KivGlibTimers timers;
    bool reminded = false;
    PackageManagerCheck check(manager, timers, std::chrono::seconds(10), [&] { reminded = true; });
    ASSERT_TRUE(turnMainLoopUntil([&] { return check.outcome() != O::asking; })) << c.script;
    EXPECT_EQ(check.outcome(), c.outcome) << (c.script ? c.script : "absent");
    EXPECT_EQ(reminded, c.reminded) << (c.script ? c.script : "absent");
  }
}

TEST_F(PackageManager, AHangingPackageManagerIsGivenUpAndKilled) {
  // The exec keeps the shell's process id, so the number written to brew.pid is that of the
  // sleeping process itself.
  tool("brew", "echo $$ > '" + (root / "brew.pid").string() + "'\nexec sleep 60");
  auto manager = brew();
  KivGlibTimers timers;
  bool reminded = false;
  PackageManagerCheck check(manager, timers, std::chrono::milliseconds(300),
                            [&] { reminded = true; });
  // The check has returned while the package manager still runs.
  EXPECT_EQ(check.outcome(), PackageManagerCheck::Outcome::asking);
  ASSERT_TRUE(
      turnMainLoopUntil([&] { return check.outcome() != PackageManagerCheck::Outcome::asking; }));
  EXPECT_EQ(check.outcome(), PackageManagerCheck::Outcome::timedOut);
  EXPECT_FALSE(reminded);
  int pid = 0;
  std::ifstream(root / "brew.pid") >> pid;
  ASSERT_GT(pid, 0);
  // Signal 0 only asks whether the process exists. A killed child that has not been reaped still
  // counts as existing, so this waits for the reaping too.
  EXPECT_TRUE(turnMainLoopUntil([&] { return ::kill(pid, 0) != 0; }, std::chrono::seconds(3)));
}

using ReadyGate = Scratch;

// Records the hook calls in order as text. The hooks hold a pointer to this object, so it must
// stay in place and outlive the gate.
struct GateLog {
  std::vector<std::string> steps;
  ShellReadyGate::Hooks hooks() {
    return {[this](bool ready) { steps.push_back(ready ? "ready" : "not ready"); },
            [this] { steps.push_back("navigate"); },
            [this](const std::string& text, std::chrono::seconds duration) {
              steps.push_back(text + " for " + std::to_string(duration.count()) + "s");
            },
            [] { return std::make_shared<const SimpleRunnerTextEn>(); }};
  }
};

TEST_F(ReadyGate, WithoutTheBridgeTheRunnerPageFollowsOneSecondLaterAndNothingStarts) {
  KivManualClock clock;
  KivGlibTimers bridgeTimers;
  SqlQueryService sql((root / "program").string(), std::nullopt, (root / "tools").string(),
                      bridgeTimers);
  GateLog log;
  ShellReadyGate gate({}, SqlApplicationPorts::example, sql, clock, log.hooks());
  gate.run();
  // The delay is exactly 1000 ms: at 999 nothing is logged, and one millisecond more brings both
  // steps.
  clock.advance(std::chrono::milliseconds(999));
  EXPECT_TRUE(log.steps.empty());
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(log.steps, (std::vector<std::string>{"ready", "navigate"}));
  gate.onWindowClose();
  EXPECT_FALSE(sql.presence().has_value()) << "the bridge was probed";
}

TEST_F(ReadyGate, ABridgeThatCannotTakeItsPortKeepsTheSplash) {
  // Runs its first argument as a shell script, which lets the .exe files below be plain shell
  // text.
  tool("mono", "exec /bin/sh \"$@\"");
  const fs::path bridge =
      root / "program/data/assets/packages/pkg_sql_socket_connection/bin/linux/Quernlink.exe";
  fs::create_directories(bridge.parent_path());
  std::ofstream(bridge) << "echo 'Address already in use' >&2\nexec sleep 30\n";
  KivGlibTimers timers;
  SqlQueryService sql((root / "program").string(), std::nullopt, (root / "tools").string(), timers);
  GateLog log;
  ShellReadyGate gate({LocalService::sqlQuery}, SqlApplicationPorts::example, sql, timers,
                      log.hooks());
  gate.run();
  ASSERT_TRUE(turnMainLoopUntil([&] { return log.steps.size() == 3; }));
  // The line the bridge wrote to its error output becomes part of the message. No "navigate"
  // follows, so the splash stays.
  EXPECT_EQ(log.steps,
            (std::vector<std::string>{
                "not ready", "not ready",
                "Error: Cannot start SQL service connector. Address already in use. for 99s"}));

  // A bridge that listens lets the runner page in at once.
  std::ofstream(bridge) << "echo listening\nexec sleep 30\n";
  GateLog second;
  ShellReadyGate open({LocalService::sqlQuery}, SqlApplicationPorts::example, sql, timers,
                      second.hooks());
  open.run();
  ASSERT_TRUE(turnMainLoopUntil([&] { return second.steps.size() == 3; }));
  EXPECT_EQ(second.steps, (std::vector<std::string>{"not ready", "ready", "navigate"}));
  bool stopped = false;
  open.onWindowClose();
  sql.stop([&] { stopped = true; });  // nothing left to stop: answers at once
  // The loop is not turned after stop(), so this holds only if the callback ran inside the call.
  EXPECT_TRUE(stopped);
}

}  // namespace
