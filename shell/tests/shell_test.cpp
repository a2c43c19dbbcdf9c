/*
 * Starts the built shell as a real process with a test application and judges it from outside: by
 * exit status, standard error, the JSON report and the X11 window. Each test makes a temporary
 * folder, then a bundle in it, then the process, so destruction runs the other way and the process
 * is gone before its folder. Most steps wait for the exit first, because only then is the report
 * complete.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fake_desktop_handler.h"
#include "ferrowin_process.h"
#include "main_loop_wait.h"
#include "temporary_folder.h"
#include "x11_windows.h"

namespace fs = std::filesystem;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using json = nlohmann::json;

namespace {

// Compared as a whole, so a missing, extra or different field fails. In nlohmann's initialiser
// lists, pairs that start with a string form an object, while {1280, 720} becomes an array.
const json kShownWindow = {
    {"visible", true},     {"title", "ferrowin"},     {"defaultSize", {1280, 720}},
    {"size", {1280, 720}}, {"minimumSize", {-1, -1}}, {"skipTaskbar", false}};

}  // namespace

TEST(Shell, WithoutArgumentsTheApplicationGetsAnEmptyVector) {
  TemporaryFolder folder;
  TestBundle bundle(folder.path(), true);
  FerrowinProcess ferrowin(bundle, "run", {});
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  EXPECT_EQ(ferrowin.exitStatus(), 0) << ferrowin.standardError();
  json entry = ferrowin.event("entry");
  // Stops here when the entry was never reported, with the child's standard error as the
  // explanation, since the lookups below need an object.
  ASSERT_FALSE(entry.is_null()) << ferrowin.standardError();
  EXPECT_EQ(entry["argumentsPresent"], true);
  // Compared with an empty array because a null would be a different JSON value.
  EXPECT_EQ(entry["arguments"], json::array());
}

TEST(Shell, ArgumentsArriveUnchangedAndInOrder) {
  TemporaryFolder folder;
  TestBundle bundle(folder.path(), true);
  // Mixes an empty string, a space, a non-ASCII letter and options that GApplication would
  // normally handle itself, such as "--help" and "--gapplication-service".
  std::vector<std::string> arguments = {
      "", "-x", "--help", "--root", "/data/Tovik/week 41", "-h", "--gapplication-service", "ë"};
  FerrowinProcess ferrowin(bundle, "run", arguments);
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  EXPECT_EQ(ferrowin.exitStatus(), 0) << ferrowin.standardError();
  json entry = ferrowin.event("entry");
  ASSERT_FALSE(entry.is_null()) << ferrowin.standardError();
  EXPECT_EQ(entry["arguments"], json(arguments));
  // The shell acts on none of them: no usage text, no option errors.
  EXPECT_THAT(ferrowin.standardError(), Not(HasSubstr("Usage")));
  EXPECT_THAT(ferrowin.standardError(), Not(HasSubstr("Unknown option")));
}

TEST(Shell, WindowIsHiddenUntilTheFirstFrameThenShownAndClosingEndsWithStatusZero) {
  TemporaryFolder folder;
  TestBundle bundle(folder.path(), true);
  FerrowinProcess ferrowin(bundle, "run", {"--root", "/data"});
  // Nothing in this test closes the window, so the exit has to come from the application's side;
  // after the default 20 seconds the process is killed and the test fails.
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  EXPECT_EQ(ferrowin.exitStatus(), 0) << ferrowin.standardError();

  json entry = ferrowin.event("entry");
  ASSERT_FALSE(entry.is_null()) << ferrowin.standardError();
  // The same window is hidden at entry and visible in the first-frame report, which pins down when
  // it was shown.
  EXPECT_EQ(entry["window"]["visible"], false);
  EXPECT_EQ(entry["window"]["title"], "ferrowin");
  json firstFrame = ferrowin.event("first-frame");
  ASSERT_FALSE(firstFrame.is_null());
  EXPECT_EQ(firstFrame["window"], kShownWindow);
  // The window-management plug-in told the application about the close.
  json close = ferrowin.event("window-event");
  ASSERT_FALSE(close.is_null());
  EXPECT_EQ(close["method"], "onEvent");
  EXPECT_EQ(close["eventName"], "close");
}

TEST(Shell, PluginsAnswerTheApplicationThroughTheirChannels) {
  TemporaryFolder temporary;
  fs::path folder = temporary.path();
  TestBundle bundle(folder, true);
  // Has to be constructed before the process, because a child takes over the environment as it
  // stands at its start.
  FakeDesktopHandler desktop(folder / "desktop");  // inherited by the process
  fs::path report = folder / "vergaarlijst.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // process starts.
  std::ofstream(report) << "Filiaal 1\n";
  FerrowinProcess ferrowin(bundle, "run", {},
                           {{"FERROWIN_TEST_URL", "https://parcelry.example.org/packages/pellmoor"},
                            {"FERROWIN_TEST_OPEN_FILE", report.string()}});
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  EXPECT_EQ(ferrowin.exitStatus(), 0) << ferrowin.standardError();

  std::vector<std::string> calls;
  for (const json& line : ferrowin.report()) {
    // The report also holds entry, frame and window events; only replies carry a call, a result
    // and a value.
    if (line["event"] != "reply") continue;
    calls.push_back(line["call"]);
    EXPECT_TRUE(line["ok"].get<bool>()) << line.dump();
    std::string call = line["call"];
    std::string value = line["value"];
    if (call.ends_with(".isFullScreen") || call.ends_with(".isMaximized") ||
        call.ends_with(".isMinimized")) {
      EXPECT_EQ(value, "false") << call;
    }
    if (call == "clipboard.getText") {
      // Values are printed GVariants: "@ms" marks a string that may be absent, and "<1920.0>"
      // below is a double boxed in a variant.
      EXPECT_EQ(value, "@ms 'ferrowin'");
    }
    if (call == "url_launcher.launch") {
      EXPECT_EQ(value, "true");
    }
    if (call == "screen_info.getCurrentScreen") {
      EXPECT_THAT(value, HasSubstr("'width': <1920.0>"));
    }
  }
  // Without this count the loop would also pass on a report with no replies or too few.
  EXPECT_EQ(calls.size(), 18u);
  json done = ferrowin.event("steps-done");
  ASSERT_FALSE(done.is_null());
  // The title was "ferrowin" and the minimum size -1 by -1 at the first frame, so these values
  // show that the application's calls took effect.
  EXPECT_EQ(done["window"]["title"], "Pellmoor");
  EXPECT_EQ(done["window"]["minimumSize"], json({1280, 720}));
  EXPECT_EQ(done["window"]["size"], json({1280, 720}));
  // The two handlers run side by side; either may write first.
  std::string page = "https://parcelry.example.org/packages/pellmoor\n";
  std::string file = report.string() + "\n";
  // Polled because the handlers may still be writing after the shell itself has ended.
  EXPECT_TRUE(runMainLoopUntil([&] {
    std::string opened = desktop.opened();
    return opened == page + file || opened == file + page;
  })) << desktop.opened();
}

TEST(Shell, ASecondStartIsAnIndependentProcess) {
  TemporaryFolder temporary;
  fs::path folder = temporary.path();
  TestBundle bundle(folder, true);
  // The first process keeps its window open until this file exists, which lets the test decide
  // when it ends.
  fs::path release = folder / "release-first";
  // Both processes share one bundle folder, so the different names keep their reports and standard
  // error apart.
  FerrowinProcess first(bundle, "first", {"first"},
                        {{"FERROWIN_TEST_CLOSE_WHEN", release.string()}});
  // The second start proves nothing unless the first is already up with its window.
  ASSERT_TRUE(runMainLoopUntil([&] { return !first.event("first-frame").is_null(); }))
      << first.standardError();

  FerrowinProcess second(bundle, "second", {"second"});
  ASSERT_TRUE(second.waitForExit()) << second.standardError();
  EXPECT_EQ(second.exitStatus(), 0) << second.standardError();
  EXPECT_EQ(second.event("entry")["arguments"], json({"second"}));
  EXPECT_EQ(second.event("first-frame")["window"], kShownWindow);
  EXPECT_TRUE(first.running()) << "the second start must not end the first";

  // Creating the file is the signal; its content is empty.
  std::ofstream(release) << "";
  ASSERT_TRUE(first.waitForExit()) << first.standardError();
  EXPECT_EQ(first.exitStatus(), 0);
  EXPECT_EQ(first.event("entry")["arguments"], json({"first"}));
  int entries = 0;
  // Each comparison adds 0 or 1, so entries counts the lines whose event is "entry".
  for (const json& line : first.report()) entries += line["event"] == "entry";
  EXPECT_EQ(entries, 1) << "nothing of the second start may reach the first";
}

TEST(Shell, FailedRegistrationEndsWithStatusOneAndTheWarningWithoutAWindow) {
  TemporaryFolder folder;
  TestBundle bundle(folder.path(), true);
  FerrowinProcess ferrowin(bundle, "run", {"--root", "/data"},
                           {{"LD_PRELOAD", REFUSE_REGISTRATION}});
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  EXPECT_EQ(ferrowin.exitStatus(), 1) << ferrowin.standardError();
  // Logged at warning level without a log domain, under the program name that
  // is the application identifier: "** (id:pid): WARNING **: time: message".
  EXPECT_THAT(ferrowin.standardError(),
              ContainsRegex("\\(" APPLICATION_ID ":[0-9]+\\): WARNING \\*\\*: [0-9:.]+: "
                            "Failed to register: the session refused the test\n"));
  EXPECT_THAT(ferrowin.standardError(), Not(HasSubstr("a window was made")));
  // A report file that was never created also reads as empty.
  EXPECT_TRUE(ferrowin.report().empty()) << "the engine must not start";
}

namespace {

// Waits for the shown ferrowin window, checks its size and closes it.
void closeShownWindow() {
  std::optional<X11Window> window;
  // The assignment inside the condition keeps the window found by the last poll for the checks
  // below.
  EXPECT_TRUE(runMainLoopUntil([&] { return (window = findShownWindow("ferrowin")).has_value(); }));
  // An expectation does not stop the function, so this return avoids reading an empty optional;
  // the caller's wait then deals with the process.
  if (!window) return;
  EXPECT_EQ(window->width, 1280);
  EXPECT_EQ(window->height, 720);
  askToClose(*window);  // as a window manager would
}

}  // namespace

TEST(Shell, WithoutTheApplicationLibraryTheWindowStillAppearsAndCloses) {
  TemporaryFolder folder;
  // The false leaves libpellmoor.so out of lib/, so the load has to fail.
  TestBundle bundle(folder.path(), false);
  FerrowinProcess ferrowin(bundle, "run", {});
  // With no application loaded nothing inside the process closes the window, so the test does it
  // from outside.
  closeShownWindow();
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  // A failed load is reported to the user but does not count as a failure of the shell, so the
  // status stays 0.
  EXPECT_EQ(ferrowin.exitStatus(), 0);
  std::string missing = (bundle.folder() / "lib" / "libpellmoor.so").string();
  EXPECT_THAT(ferrowin.standardError(),
              HasSubstr("Cannot load the application library " + missing));
}

TEST(Shell, AnApplicationThatFailsAtItsEntryIsShownAsAFailedStart) {
  TemporaryFolder folder;
  TestBundle bundle(folder.path(), true);
  // Here the library is present and loads; the variable makes the test application fail at its
  // entry instead.
  FerrowinProcess ferrowin(bundle, "run", {}, {{"FERROWIN_TEST_FAIL_AT_ENTRY", "1"}});
  closeShownWindow();
  ASSERT_TRUE(ferrowin.waitForExit()) << ferrowin.standardError();
  EXPECT_EQ(ferrowin.exitStatus(), 0);
  std::string library = (bundle.folder() / "lib" / "libpellmoor.so").string();
  // The message has two lines, the library's path in the first and the application's own reason in
  // the second.
  EXPECT_THAT(ferrowin.standardError(), HasSubstr("The application library " + library +
                                                  " failed to start\nno screen today"));
}
