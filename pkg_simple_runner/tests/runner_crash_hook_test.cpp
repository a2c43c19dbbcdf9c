/*
 * Checks what the installed hook does with an exception that leaves a main-loop handler. It writes
 * lines to the given error stream and, once navigatorKey() is attached below a FeedbackData
 * provider, also hands a mail to the callback. The test lets a handler fail before and after that
 * attachment, with the same hook, stream and list of mails.
 */
#include "pkg_simple_runner/runner_crash_hook.h"

#include <glibmm.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ferrowin_test/main_loop.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_provider.h"

namespace {

// Throws from a main-loop handler, as a screen's signal handler would.
void failInAHandler(const std::string& message) {
  bool ran = false;
  Glib::signal_idle().connect_once([&ran, message] {
    // Set before the throw, since nothing after it runs and the loop below waits for this flag.
    ran = true;
    throw std::runtime_error(message);
  });
  ferrowin_test::turnMainLoopUntil([&] { return ran; });
}

TEST(RunnerCrashHook, ErrorsOfHandlersGoToStandardErrorAndByMailOnceThereIsANavigator) {
  Glib::init();
  std::ostringstream errors;
  std::vector<MailMessage> mails;
  installRunnerCrashHook(
      KivBuildVersion("pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 1", "Version 0.1.18"),
      [&](MailMessage mail) { mails.push_back(std::move(mail)); }, errors);

  // Before the screen tree has a navigator: the two lines and the reason,
  // no mail.
  failInAHandler("Layout broke");
  EXPECT_EQ(errors.str(), "Layout broke\nnull\nThe window has no navigator.\n");
  EXPECT_TRUE(mails.empty());

  KivFrameScheduler scheduler([] {});
  auto root = KivBuildContext::createRoot(scheduler);
  KivBuildContext& inner = KivProvider<FeedbackData>::place(*root, {.create = [](KivBuildContext&) {
    return std::make_shared<FeedbackData>(
        FeedbackData{"no-reply@example.invalid", "support@example.invalid", {}});
  }});
  navigatorKey().attach(inner);
  // Empties the text of the first failure, so that the next comparison sees the second one alone.
  errors.str("");
  failInAHandler("Paint broke");
  EXPECT_EQ(errors.str(), "Paint broke\nnull\n");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "[FEEDBACK] pellmoor 0.1.18");
  root->unmount();
}

}  // namespace
