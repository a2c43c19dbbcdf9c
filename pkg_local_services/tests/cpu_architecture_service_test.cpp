/*
 * Tests the probe that derives the CPU architecture from the output of uname. Most tests write a
 * shell script named uname into a scratch folder and point a new probe at that folder, so the
 * outcome does not depend on the machine. They also pin the call order: isPresent() has to succeed
 * before getCpuArchitecture() gives an answer, and the error text differs between a probe not yet
 * run and one that found nothing.
 */
#include "pkg_local_services/cpu_architecture_service.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ferrowin_test/scratch_folder.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_local_services/local_service_not_present_exception.h"

namespace fs = std::filesystem;

namespace {

class CpuArchitectureServiceTest : public testing::Test {
 protected:
  // The script exits with 9 unless its first argument is -m, so a probe that asks differently gets
  // no output. Calling this again overwrites the previous script.
  void fakeUname(const std::string& output, int status) {
    const fs::path script = folder_ / "uname";
    std::ofstream(script) << "#!/bin/sh\n[ \"$1\" = \"-m\" ] || exit 9\nprintf '%s\\n' '" << output
                          << "'\nexit " << status << "\n";
    // The temporary stream was closed at the end of its statement, so the script is complete
    // before it becomes executable.
    fs::permissions(script, fs::perms::owner_all);
  }

  // Gives a new probe each time, so no answer carries over from an earlier case.
  CpuArchitectureService service() { return CpuArchitectureService({folder_.string()}, ""); }

  const ferrowin_test::ScratchFolder scratch_;
  // Initialised from scratch_, which therefore has to be declared first.
  const fs::path folder_ = scratch_.path();
};

TEST_F(CpuArchitectureServiceTest, ReadsTheArchitectureFromUname) {
  struct Case {
    const char* output;
    int status;
    CpuArchitecture expected;
  };
  // The last case prints a known name but exits with 3, so the status must outweigh the output.
  const Case cases[] = {
      {"x86_64", 0, CpuArchitecture::x86_64},  {"x64-based PC", 0, CpuArchitecture::x86_64},
      {"arm64", 0, CpuArchitecture::arm64},    {"riscv64", 0, CpuArchitecture::unknown},
      {"x86_64", 3, CpuArchitecture::unknown},
  };
  for (const auto& c : cases) {
    fakeUname(c.output, c.status);
    auto probe = service();
    // Holds for the exit status 3 as well: presence means the tool was found, not that it ran
    // well.
    EXPECT_TRUE(probe.isPresent());
    EXPECT_EQ(probe.getCpuArchitecture(), c.expected) << c.output << " exit " << c.status;
  }
}

TEST(CpuArchitectureText, IsTheTypeNameADotAndTheMemberName) {
  EXPECT_EQ(toString(CpuArchitecture::x86_64), "CpuArchitecture.x86_64");
  EXPECT_EQ(toString(CpuArchitecture::arm64), "CpuArchitecture.arm64");
  EXPECT_EQ(toString(CpuArchitecture::unknown), "CpuArchitecture.unknown");
  EXPECT_EQ(toString(CpuArchitecture::tbd), "CpuArchitecture.tbd");
}

TEST_F(CpuArchitectureServiceTest, LogsAnUnhandledArchitectureAsAnError) {
  fakeUname("riscv64", 0);
  std::vector<std::string> lines;
  auto subscription = Logger::get("CpuArchitectureService").listen([&](const LogRecord& record) {
    if (record.level == Level::SEVERE) lines.push_back(record.message);
  });
  auto probe = service();
  probe.isPresent();
  probe.getCpuArchitecture();
  // Exactly one line is expected, so neither the probe nor the lookup may log a second error.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Unhandled CPU architecture: riscv64"), std::string::npos) << lines[0];
}

TEST_F(CpuArchitectureServiceTest, AMissingUnameIsReportedOnceThenAbsent) {
  auto probe = service();
  try {
    probe.isPresent();
    // FAIL records the failure and returns from the test; it does not throw, so the handler below
    // cannot hide it.
    FAIL() << "expected LocalServiceNotPresentException";
  } catch (const LocalServiceNotPresentException& e) {
    EXPECT_STREQ(e.what(), "Use 'sudo apt install uname' to install.");
  }
  EXPECT_FALSE(probe.isPresent());
  try {
    probe.getCpuArchitecture();
    FAIL();
  } catch (const LocalServiceNotPresentException& e) {
    EXPECT_STREQ(e.what(), "CpuArchitectureService is not available.");
  }
}

// The tool is there, yet without a call to isPresent() the getter refuses to answer.
TEST_F(CpuArchitectureServiceTest, MustBeProbedFirst) {
  fakeUname("x86_64", 0);
  auto probe = service();
  try {
    probe.getCpuArchitecture();
    FAIL();
  } catch (const LocalServiceNotPresentException& e) {
    EXPECT_STREQ(e.what(), "CpuArchitectureService is not initialized.");
  }
}

TEST_F(CpuArchitectureServiceTest, AFileWithoutExecuteBitIsNotFound) {
  std::ofstream(folder_ / "uname") << "#!/bin/sh\necho x86_64\n";
  fs::permissions(folder_ / "uname", fs::perms::owner_read | fs::perms::owner_write);
  auto probe = service();
  EXPECT_THROW(probe.isPresent(), LocalServiceNotPresentException);
}

// Runs against the host's own uname, so it can only require that the value is no longer tbd.
TEST_F(CpuArchitectureServiceTest, TheSharedInstanceFindsTheRealUname) {
  auto& shared = CpuArchitectureService::instance();
  ASSERT_TRUE(shared.isPresent());
  EXPECT_NE(shared.getCpuArchitecture(), CpuArchitecture::tbd);
}

}  // namespace
