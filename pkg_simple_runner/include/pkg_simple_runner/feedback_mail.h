#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_core/kiv_build_version.h"
#include "pkg_simple_runner/mail_message.h"

// The addresses of the feedback and crash mails; settings of the application.
struct FeedbackData {
  std::string sender;
  std::string recipient;
  std::vector<std::string> copyRecipients;
};

namespace FeedbackMail {

// "ferrowin/0.1.18/anna@host (linux)": package, version number, user name
// ("--" when unknown), host name and operating system. It also heads the
// run's log.
std::string logHeader(const KivBuildVersion& buildVersion,
                      const std::optional<std::string>& userName, const std::string& hostName);
// The same for this operator (PlatformUtil::username()) and this machine.
std::string logHeader(const KivBuildVersion& buildVersion);

// The operator's comment and the annotated screenshot (PNG bytes).
MailMessage feedback(const FeedbackData& addresses, const KivBuildVersion& buildVersion,
                     const std::string& logHeader, const std::string& comment,
                     const std::string& screenshotPng);

// An error that the screen toolkit reported, with its stack trace when known.
MailMessage crash(const FeedbackData& addresses, const KivBuildVersion& buildVersion,
                  const std::string& logHeader, const std::string& error,
                  const std::optional<std::string>& stackTrace);

}  // namespace FeedbackMail
