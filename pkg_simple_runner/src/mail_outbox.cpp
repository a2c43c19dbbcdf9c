/*
 * Runs sendMail through thread_ and posts the outcome to results_, so done is called from there
 * and not by the caller of send.
 */
#include "pkg_simple_runner/mail_outbox.h"

#include "pkg_simple_runner/smtp_mailer.h"

MailOutbox::MailOutbox(MailSettings settings, GMainContext* context)
    : settings_(std::move(settings)), results_(context) {}

void MailOutbox::send(MailMessage message, Done done) {
  thread_.post([this, message = std::move(message), done = std::move(done)] {
    // Stays false when sendMail throws a std::exception, whose text then becomes the report.
    bool sent = false;
    std::string report;
    try {
      report = sendMail(message, settings_);
      sent = true;
    } catch (const std::exception& e) {
      report = e.what();
    }
    if (done) results_.post([done, sent, report] { done(sent, report); });
  });
}
