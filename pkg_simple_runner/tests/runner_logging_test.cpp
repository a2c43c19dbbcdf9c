/*
 * Checks that, after initRunnerLogging, a warning reaches the replaceable debugPrinter while an
 * info message and a severe one from KivLogViewer do not.
 */
#include "pkg_simple_runner/runner_logging.h"

#include <gtest/gtest.h>

#include "pkg_core/kiv_logger.h"

namespace {

TEST(RunnerLogging, OnlyWarningsAndAboveReachTheDiscardedPrinter) {
  initRunnerLogging();
  // Developer messages are discarded: printing one has no effect.
  debugPrinter()("nowhere");
  std::vector<std::string> printed;
  debugPrinter() = [&](const std::string& line) { printed.push_back(line); };
  Logger::get("SqlQueryService").warning("bridge slow");
  Logger::get("SqlQueryService").info("dropped at its source");
  Logger::get("KivLogViewer").severe("the operator's log is not echoed");
  ASSERT_EQ(printed.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(printed[0].rfind("WARNING: ", 0), 0u) << printed[0];
  EXPECT_NE(printed[0].find(": SqlQueryService:bridge slow"), std::string::npos) << printed[0];
  EXPECT_EQ(Logger::root().level(), Level::WARNING);
  // Replaces the printer that refers to the local vector, which ends with this test.
  debugPrinter() = [](const std::string&) {};
}

}  // namespace
