/*
 * Passes exceptions that escape from glibmm signal handlers to a CrashReporter. The handler looks
 * the reporter up at each exception, so a later install swaps the reporter without a new handler.
 */
#include "pkg_simple_runner/runner_crash_hook.h"

#include <glibmm.h>

#include <memory>

#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_provider.h"

namespace {

std::unique_ptr<CrashReporter>& hookedReporter() {
  static std::unique_ptr<CrashReporter> reporter;
  return reporter;
}

void reportCurrentException() {
  auto& reporter = hookedReporter();
  if (!reporter) return;
  try {
    // Rethrows the exception being handled to learn its type; with none being handled this would
    // end the program.
    throw;
  } catch (const std::exception& error) {
    reporter->report(error.what(), std::nullopt);
  } catch (...) {
    reporter->report("Unknown exception", std::nullopt);
  }
}

}  // namespace

void installRunnerCrashHook(const KivBuildVersion& buildVersion, CrashReporter::MailPoster post,
                            std::ostream& errorOutput) {
  // Read before the slot is filled, since afterwards it is no longer null and the handler would
  // not be added.
  const bool first = hookedReporter() == nullptr;
  hookedReporter() = std::make_unique<CrashReporter>(
      buildVersion, FeedbackMail::logHeader(buildVersion),
      []() -> FeedbackData {
        KivBuildContext* context = navigatorKey().currentContext();
        if (context == nullptr) throw std::runtime_error("The window has no navigator.");
        return KivProvider<FeedbackData>::of(*context);
      },
      std::move(post), errorOutput);
  if (first) Glib::add_exception_handler(&reportCurrentException);
}
