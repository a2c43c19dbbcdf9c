#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "pkg_core/kiv_build_version.h"
#include "pkg_simple_runner/feedback_mail.h"

// Reports the errors of the screen toolkit: two lines on standard error and
// a crash mail to the feedback addresses.
class CrashReporter {
 public:
  // Answers the feedback addresses of the window's screen tree; throws when
  // the tree has no navigator (yet, or while the failure screen shows).
  using FeedbackLookup = std::function<FeedbackData()>;
  // Hands a mail over for sending, without waiting for it.
  using MailPoster = std::function<void(MailMessage)>;

  CrashReporter(KivBuildVersion buildVersion, std::string logHeader, FeedbackLookup lookup,
                MailPoster post, std::ostream& errorOutput);

  // Never throws: a failure while building or handing over the mail is
  // written to the error output.
  void report(const std::string& error, const std::optional<std::string>& stackTrace) noexcept;

 private:
  KivBuildVersion buildVersion_;
  std::string logHeader_;
  FeedbackLookup lookup_;
  MailPoster post_;
  std::ostream& errorOutput_;
};
