/*
 * Sends a feedback mail to a fake SMTP server on the loopback address and judges the client by the
 * commands that server recorded. The server's mode decides whether TLS is offered, and the
 * settings decide whether its certificate is accepted. Failures are compared as message text. The
 * last test goes through the outbox, which reports through a callback while a GLib context is
 * being turned.
 */
#include "pkg_simple_runner/smtp_mailer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_smtp_server.h"
#include "pkg_simple_runner/feedback_mail.h"
#include "pkg_simple_runner/mail_outbox.h"

namespace {

using Mode = FakeSmtpServer::Mode;

const KivBuildVersion kBuild("ferrowin", "Build 2026-12-17 - 10:00:00", "Revision 7",
                             "Version 0.1.18");
const FeedbackData kAddresses{
    "no-reply@maker.example", "support@maker.example", {"dev@maker.example", "lead@maker.example"}};

// The screenshot is ten bytes, the ninth of them zero. The explicit length keeps the last two,
// which a plain C string would lose; in base64 the ten bytes read iVBORw0KGgoAAQ==, the text the
// STARTTLS test looks for.
MailMessage feedbackMessage() {
  return FeedbackMail::feedback(kAddresses, kBuild, "ferrowin/0.1.18/anna@desk (linux)",
                                "Line one\nLine two", std::string("\x89PNG\r\n\x1a\n\0\1", 10));
}

// Sets no trusted certificate, so a test that expects the TLS handshake to succeed must add one
// itself.
MailSettings settingsFor(const FakeSmtpServer& server) {
  MailSettings settings;
  settings.host = "127.0.0.1";
  settings.port = server.port();
  settings.timeout = std::chrono::seconds(2);
  return settings;
}

// Returns "<sent>" when nothing is thrown. Only MailSendException is turned into text; another
// exception type escapes and fails the test.
std::string sendError(const MailMessage& message, const MailSettings& settings) {
  try {
    sendMail(message, settings);
  } catch (const MailSendException& e) {
    return e.what();
  }
  return "<sent>";
}

bool anyCommandStartsWith(const std::vector<FakeSmtpServer::Command>& commands,
                          const std::string& prefix) {
  for (const auto& command : commands) {
    if (command.line.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST(SmtpMailer, RefusesAServerWithoutStartTls) {
  FakeSmtpServer server(Mode::plainOnly);
  EXPECT_EQ(sendError(feedbackMessage(), settingsFor(server)),
            "Aborting because connection is not secure");
  const auto commands = server.commands();
  ASSERT_FALSE(commands.empty());
  // The buffer starts zeroed and its last byte is held back, so the name stays terminated even if
  // gethostname cuts it off.
  char hostName[256] = {};
  ::gethostname(hostName, sizeof hostName - 1);
  EXPECT_EQ(commands.front().line, std::string("EHLO ") + hostName) << "greets with its host name";
  EXPECT_FALSE(anyCommandStartsWith(commands, "MAIL")) << "nothing may travel unencrypted";
  EXPECT_FALSE(anyCommandStartsWith(commands, "DATA"));
}

TEST(SmtpMailer, ASilentServerTimesOutWaitingForTheGreeting) {
  FakeSmtpServer server(Mode::silent);
  MailSettings settings = settingsFor(server);
  // The test lasts about as long as this limit, so it is cut from two seconds to one.
  settings.timeout = std::chrono::seconds(1);
  EXPECT_EQ(sendError(feedbackMessage(), settings),
            "Timed out while waiting for greeting (try ssl).");
}

TEST(SmtpMailer, AnUntrustedCertificateSendsNothing) {
  TestCertificate certificate;
  FakeSmtpServer server(Mode::startTls, &certificate);
  // The server has a certificate but the settings do not name it. Any failure will do here,
  // whatever its wording, as long as no MAIL command went out.
  const std::string error = sendError(feedbackMessage(), settingsFor(server));
  EXPECT_NE(error, "<sent>");
  EXPECT_FALSE(anyCommandStartsWith(server.commands(), "MAIL"));
}

TEST(SmtpMailer, SendsOverStartTlsWithoutLogin) {
  TestCertificate certificate;
  FakeSmtpServer server(Mode::startTls, &certificate);
  MailSettings settings = settingsFor(server);
  // This is what sets the test apart from the untrusted case: the server's own certificate is now
  // accepted.
  settings.trustedCertificates = certificate.pemFile();
  EXPECT_NO_THROW(sendMail(feedbackMessage(), settings));

  std::vector<std::string> afterHandshake;
  for (const auto& command : server.commands()) {
    if (command.line.rfind("MAIL", 0) == 0 || command.line.rfind("RCPT", 0) == 0) {
      EXPECT_TRUE(command.encrypted) << command.line;
    }
    if (command.encrypted) afterHandshake.push_back(command.line);
    EXPECT_NE(command.line.rfind("AUTH", 0), 0u) << "no login";
  }
  const std::vector<std::string> expected = {"MAIL FROM:<no-reply@maker.example>",
                                             "RCPT TO:<support@maker.example>",
                                             "RCPT TO:<dev@maker.example>",
                                             "RCPT TO:<lead@maker.example>",
                                             "DATA",
                                             "QUIT"};
  // Six closing commands plus the second EHLO make at least seven. The check also guards the
  // iterator arithmetic below, which would step before the beginning of a shorter list.
  ASSERT_GE(afterHandshake.size(), expected.size() + 1);
  EXPECT_EQ(afterHandshake.front().rfind("EHLO ", 0), 0u) << "greets again over TLS";
  // Only the last six commands are compared, so further ones between the greeting and MAIL would
  // not fail the test.
  EXPECT_EQ(std::vector<std::string>(afterHandshake.end() - expected.size(), afterHandshake.end()),
            expected);

  const std::string data = server.mailData();
  // Each fragment is searched for on its own, so their order in the mail is not checked.
  for (const char* part :
       {"From: \"ferrowin\" <no-reply@maker.example>", "To: support@maker.example",
        "Cc: dev@maker.example, lead@maker.example", "Subject: [FEEDBACK] ferrowin 0.1.18",
        "multipart/alternative", "text/plain; charset=utf-8", "text/html; charset=utf-8",
        "Content-ID: <screenshot@1.0>",
        "Content-Disposition: attachment; filename=\"screenshot.png\"", "Content-Type: image/png",
        "iVBORw0KGgoAAQ==", "cid:screenshot@1.0"}) {
    EXPECT_NE(data.find(part), std::string::npos) << part << "\n" << data;
  }
}

TEST(SmtpMailer, RefusesAMessageWithoutValidAddresses) {
  MailSettings settings;
  settings.host = "127.0.0.1";
  settings.port = 9;  // never reached
  struct Case {
    const char* sender;
    std::vector<std::string> recipients;
  };
  // One bad address part per case. The last sender contains a line break followed by another RCPT
  // command; written out unchanged, it would add a recipient to the envelope.
  const Case cases[] = {
      {"", {"a@b.example"}},
      {"no-reply@maker.example", {}},
      {"no-reply@maker.example", {"not an address"}},
      {"x@y.example>\r\nRCPT TO:<evil@z.example", {"a@b.example"}},
  };
  for (const auto& c : cases) {
    MailMessage message = feedbackMessage();
    message.senderAddress = c.sender;
    message.recipients = c.recipients;
    EXPECT_EQ(sendError(message, settings), "Invalid message.") << c.sender;
  }
}

TEST(MailOutbox, ReportsTheResultOnTheMainLoop) {
  FakeSmtpServer server(Mode::plainOnly);
  GMainContext* context = g_main_context_new();
  bool called = false;
  std::string report;
  {
    // The inner scope destroys the outbox before the context it was given is released.
    MailOutbox outbox(settingsFor(server), context);
    outbox.send(feedbackMessage(), [&](bool sent, const std::string& text) {
      called = true;
      EXPECT_FALSE(sent);
      report = text;
    });
    // The iterations do not block, so the ten-second limit also ends the loop when no result ever
    // comes. The flag is a plain bool, which relies on the callback running in this thread.
    const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
    while (!called && g_get_monotonic_time() < deadline) g_main_context_iteration(context, FALSE);
  }
  g_main_context_unref(context);
  EXPECT_TRUE(called);
  EXPECT_EQ(report, "Aborting because connection is not secure");
}

}  // namespace
