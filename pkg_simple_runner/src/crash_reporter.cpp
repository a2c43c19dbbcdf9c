/*
 * Reports an error in two stages: first to the error stream, then as a crash mail built by
 * FeedbackMail and handed to the poster. The stream comes first and is flushed, so the error is on
 * record even when the address lookup or the mail fails. No exception leaves the report.
 */
#include "pkg_simple_runner/crash_reporter.h"

#include <exception>

CrashReporter::CrashReporter(KivBuildVersion buildVersion, std::string logHeader,
                             FeedbackLookup lookup, MailPoster post, std::ostream& errorOutput)
    : buildVersion_(std::move(buildVersion)),
      logHeader_(std::move(logHeader)),
      lookup_(std::move(lookup)),
      post_(std::move(post)),
      errorOutput_(errorOutput) {}

void CrashReporter::report(const std::string& error,
                           const std::optional<std::string>& stackTrace) noexcept {
  try {
    errorOutput_ << error << "\n" << stackTrace.value_or("null") << std::endl;
    FeedbackData addresses;
    try {
      addresses = lookup_();
    } catch (const std::exception& e) {
      errorOutput_ << e.what() << std::endl;
      // Without addresses there is no mail to build; the lookup's own message is all that is
      // added.
      return;
    }
    post_(FeedbackMail::crash(addresses, buildVersion_, logHeader_, error, stackTrace));
  } catch (const std::exception& e) {
    try {
      errorOutput_ << e.what() << std::endl;
    } catch (...) {
    }
  } catch (...) {
    try {
      errorOutput_ << "Unknown failure while reporting an error" << std::endl;
    } catch (...) {
    }
  }
}
