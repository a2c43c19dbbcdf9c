/*
 * Runs the service against real child processes, with shell scripts in place of the runtime and
 * the bridge. The service answers through timers on the GLib main loop, so the tests turn that
 * loop until a callback or a process end is seen. Each test gets its own folder tree, and the
 * search path passed to the service decides whether a runtime is found.
 */
#include "pkg_sql_socket_connection/sql_query_service.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include "ferrowin_test/main_loop.h"

#include <filesystem>
#include <fstream>

#include "pkg_local_services/local_service_not_present_exception.h"

namespace fs = std::filesystem;

namespace {

using ferrowin_test::turnMainLoopUntil;

// Signal 0 delivers nothing and only checks that the process is there. The test on `pid` matters
// because 0 and -1 address groups of processes, and both can come out of startAndWait. An ended
// child still counts as existing until its parent has collected it.
bool processExists(int pid) {
  return pid > 0 && ::kill(pid, 0) == 0;
}

void writeScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

// A program folder with a stand-in runtime on its own search path and a
// stand-in bridge in the desktop layout beside it.
struct Installation : ::testing::Test {
  // The process number and the test name keep simultaneous runs apart, and leftovers under the
  // same name are cleared first.
  Installation()
      : root(fs::temp_directory_path() /
             ("sql_bridge_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root);
    // The runtime runs the bridge file as a script with the port.
    writeScript(root / "runtime" / "mono", "exec /bin/sh \"$@\"");
  }
  ~Installation() override { fs::remove_all(root); }

  fs::path bridgeFile() const {
    return root / "program" / "data/assets/packages/pkg_sql_socket_connection/bin/linux" /
           "Quernlink.exe";
  }
  std::unique_ptr<SqlQueryService> service(const std::string& path) {
    fs::create_directories(root / "program");
    return std::make_unique<SqlQueryService>((root / "program").string(), std::nullopt, path,
                                             timers);
  }
  // Returns the service's answer, or 0 when none came in time, which differs from the -1 of a
  // failed start.
  int startAndWait(SqlQueryService& sql) {
    std::optional<int> pid;
    sql.start(SqlApplicationPorts::example, [&](int answer) { pid = answer; });
    EXPECT_TRUE(turnMainLoopUntil([&] { return pid.has_value(); }));
    return pid.value_or(0);
  }

  fs::path root;
  KivGlibTimers timers;
};

using SqlBridge = Installation;

TEST_F(SqlBridge, ARunningBridgeListensOnTheApplicationPortUntilStopped) {
  // Because the runtime script and this one both hand over with `exec`, the shell and the sleep
  // keep one process number. The number reported by start is thus the one that the termination
  // signal must end.
  writeScript(bridgeFile(), "echo \"listening on $1\"\nexec sleep 30");
  auto sql = service((root / "runtime").string());
  ASSERT_TRUE(sql->isPresent());
  const int pid = startAndWait(*sql);
  EXPECT_GT(pid, 0);
  EXPECT_TRUE(processExists(pid));
  EXPECT_NE(sql->output().find("listening on 10980"), std::string::npos);
  bool stopped = false;
  sql->stop([&] { stopped = true; });
  ASSERT_TRUE(turnMainLoopUntil([&] { return stopped; }));
  // The stop callback follows a fixed wait, not the process's end, so the end is checked
  // separately.
  ASSERT_TRUE(turnMainLoopUntil([&] { return !processExists(pid); }, std::chrono::seconds(3)));
}

TEST_F(SqlBridge, APortConflictOnEitherOutputStopsTheBridge) {
  // The first round writes the message to standard output, the second to standard error.
  for (const char* redirect : {"", " >&2"}) {
    // The script records its own number, since start answers -1 on a conflict and the test could
    // not otherwise tell which process must be gone.
    writeScript(bridgeFile(),
                "echo $$ > '" + (root / "bridge.pid").string() + "'\n" +
                    "echo 'System.Net.Sockets.SocketException: Address already in use'" + redirect +
                    "\nexec sleep 30");
    auto sql = service((root / "runtime").string());
    ASSERT_TRUE(sql->isPresent());
    EXPECT_EQ(startAndWait(*sql), -1) << "redirect '" << redirect << "'";
    int bridgePid = 0;
    std::ifstream(root / "bridge.pid") >> bridgePid;
    EXPECT_TRUE(
        turnMainLoopUntil([&] { return !processExists(bridgePid); }, std::chrono::seconds(3)))
        << "the conflicting bridge still runs";
  }
}

TEST_F(SqlBridge, PresenceAndTheMessagesOfAnUnusableService) {
  // No bridge file is written in this test, so even a found runtime leaves the service
  // unavailable. Skipping isPresent and getting false from it must give different messages.
  auto unprobed = service((root / "runtime").string());
  try {
    unprobed->start(SqlApplicationPorts::example, {});
    FAIL() << "started while unprobed";
  } catch (const LocalServiceNotPresentException& e) {
    EXPECT_STREQ(e.what(), "SqlQueryService is not initialized.");
  }
  // The runtime is there, the bridge is not.
  auto withoutBridge = service((root / "runtime").string());
  EXPECT_FALSE(withoutBridge->isPresent());
  try {
    withoutBridge->start(SqlApplicationPorts::example, {});
    FAIL() << "started while absent";
  } catch (const LocalServiceNotPresentException& e) {
    EXPECT_STREQ(e.what(), "SqlQueryService is not available.");
  }
  // No runtime at all: the install hint.
  auto withoutRuntime = service((root / "nowhere").string());
  try {
    withoutRuntime->isPresent();
    FAIL() << "no hint for a missing runtime";
  } catch (const LocalServiceNotPresentException& e) {
    const std::string message = e.what();
    // Checks only the start of the message, as the address after it can be replaced through an
    // environment variable.
    EXPECT_EQ(message.rfind("Go to '", 0), 0u) << message;
    EXPECT_NE(message.find("' and follow the directions to install the Mono .NET framework."),
              std::string::npos);
  }
  EXPECT_EQ(toString(SqlApplicationPorts::example), "SqlApplicationPorts.example");
}

TEST_F(SqlBridge, TheBridgeFolderComesFromTheLayoutBesideTheProgram) {
  const fs::path program = root / "bin";
  fs::create_directories(program);
  // The layouts are created from the lowest precedence to the highest, and earlier ones stay on
  // disk, so each later check also proves which one wins.
  EXPECT_EQ(SqlQueryService::bridgeFolder(program.string(), std::nullopt), ".");
  EXPECT_EQ(SqlQueryService::bridgeFolder(program.string(), "/opt/bridge/"), "/opt/bridge");
  const fs::path bundle = root /
                          "Frameworks/App.framework/Resources/assets/packages/"
                          "pkg_sql_socket_connection";
  fs::create_directories(bundle);
  // The trailing slash would give "//" in the joined path, which must be reduced to one. The ".."
  // stays in the result as written.
  EXPECT_EQ(SqlQueryService::bridgeFolder(program.string() + "/", "/opt/bridge"),
            program.string() +
                "/../Frameworks/App.framework/Resources/assets/packages/"
                "pkg_sql_socket_connection");
  const fs::path desktop = program / "data/assets/packages/pkg_sql_socket_connection";
  fs::create_directories(desktop);
  // Both layouts exist now, and the desktop one is preferred.
  EXPECT_EQ(SqlQueryService::bridgeFolder(program.string(), "/opt/bridge"), desktop.string());
}

}  // namespace
