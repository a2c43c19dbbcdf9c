#pragma once

#include <stdexcept>
#include <string>

#include "pkg_simple_runner/mail_message.h"

// A mail that was not sent; the message is shown to the operator.
class MailSendException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sends `message` over SMTP and answers the send report. The connection
// starts plain, switches to TLS with STARTTLS (the server's certificate
// verified) and is abandoned when the server does not offer it, so nothing
// travels unencrypted. Blocks until done; throws MailSendException.
std::string sendMail(const MailMessage& message, const MailSettings& settings);
