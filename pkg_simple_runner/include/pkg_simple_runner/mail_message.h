#pragma once

#include <chrono>
#include <string>
#include <vector>

struct MailAttachment {
  std::string bytes;
  std::string contentType;
  std::string fileName;
  // With its angle brackets: "<screenshot@1.0>".
  std::string contentId;
};

// A mail with a plain-text and an HTML part and any attachments.
struct MailMessage {
  std::string senderAddress;
  std::string senderName;
  std::vector<std::string> recipients;
  std::vector<std::string> copyRecipients;
  std::string subject;
  std::string text;
  std::string html;
  std::vector<MailAttachment> attachments;
};

// Whether `address` is a plain mail address (local part "@" domain) that can
// stand in an envelope and a header.
bool isValidMailAddress(const std::string& address);

// The mail server. Its host name is the deployment's setting KIV_SMTP_HOST;
// there is no login.
struct MailSettings {
  std::string host;
  int port = 25;
  // For the connection and for every reply of the server.
  std::chrono::milliseconds timeout = std::chrono::seconds(10);
  // A file of trusted certificates in place of the system's ("" for the system's).
  std::string trustedCertificates;

  static MailSettings fromEnvironment();
};
