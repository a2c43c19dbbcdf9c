/*
 * Builds the feedback and crash mails, each with a plain text and an HTML body that open with the
 * same log header line. Both start from one helper that fills in sender, recipients and subject,
 * so a change there affects both kinds. Nothing is sent here; the finished message goes back to
 * the caller.
 */
#include "pkg_simple_runner/feedback_mail.h"

#include "pkg_core_ui/platform_util.h"

namespace {

// Takes what follows the last blank: "runner 1.2.3" gives "1.2.3", and a version without a blank
// is used whole.
std::string versionNumber(const KivBuildVersion& buildVersion) {
  const std::string& version = buildVersion.version();
  const auto blank = version.find_last_of(' ');
  return blank == std::string::npos ? version : version.substr(blank + 1);
}

MailMessage addressed(const FeedbackData& addresses, const KivBuildVersion& buildVersion) {
  MailMessage message;
  message.senderAddress = addresses.sender;
  message.senderName = buildVersion.packageName();
  message.recipients = {addresses.recipient};
  message.copyRecipients = addresses.copyRecipients;
  message.subject = "[FEEDBACK] " + buildVersion.packageName() + " " + versionNumber(buildVersion);
  return message;
}

// Each line as a paragraph, the paragraphs joined with line feeds.
std::string paragraphs(const std::string& text) {
  std::string html;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    // `start` is 0 only for the first line, so line feeds fall between paragraphs: "a\nb" gives
    // "<p>a</p>\n<p>b</p>". Empty text still gives one empty paragraph.
    if (start > 0) html += "\n";
    html += "<p>" + text.substr(start, end == std::string::npos ? end : end - start) + "</p>";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return html;
}

}  // namespace

namespace FeedbackMail {

std::string logHeader(const KivBuildVersion& buildVersion,
                      const std::optional<std::string>& userName, const std::string& hostName) {
  // An unknown user shows as "--", for example "runner/1.2.3/--@host (linux)".
  return buildVersion.packageName() + "/" + versionNumber(buildVersion) + "/" +
         userName.value_or("--") + "@" + hostName + " (linux)";
}

std::string logHeader(const KivBuildVersion& buildVersion) {
  return logHeader(buildVersion, PlatformUtil::username(), PlatformUtil::hostname());
}

MailMessage feedback(const FeedbackData& addresses, const KivBuildVersion& buildVersion,
                     const std::string& logHeader, const std::string& comment,
                     const std::string& screenshotPng) {
  MailMessage message = addressed(addresses, buildVersion);
  message.text = logHeader + "\r\n\r\n" + comment + "\r\n";
  message.html = "<p>" + logHeader + "</p><p></p><p>" + comment +
                 "</p><p></p><p><img src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>";
  // The content id must match the "cid:" reference in the HTML, which is written without the angle
  // brackets; change both together or the image no longer shows inline.
  message.attachments.push_back({screenshotPng, "image/png", "screenshot.png", "<screenshot@1.0>"});
  return message;
}

MailMessage crash(const FeedbackData& addresses, const KivBuildVersion& buildVersion,
                  const std::string& logHeader, const std::string& error,
                  const std::optional<std::string>& stackTrace) {
  MailMessage message = addressed(addresses, buildVersion);
  message.text = logHeader + "\r\n\r\n" + error + "\r\n" + stackTrace.value_or("null") + "\r\n";
  message.html = "<p>" + logHeader + "</p><p></p>" + paragraphs(error) + "<p></p>" +
                 (stackTrace ? paragraphs(*stackTrace) : "null") + "<p></p>";
  return message;
}

}  // namespace FeedbackMail
