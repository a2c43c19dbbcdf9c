/*
 * Checks a mail address by length and shape, and takes the SMTP host from the environment.
 */
#include "pkg_simple_runner/mail_message.h"

#include <cstdlib>
#include <regex>

bool isValidMailAddress(const std::string& address) {
  static const std::regex pattern(
      R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$)");
  // The length test comes first, so the regex runs on at most 254 characters.
  return address.size() <= 254 && std::regex_match(address, pattern);
}

MailSettings MailSettings::fromEnvironment() {
  MailSettings settings;
  if (const char* host = std::getenv("KIV_SMTP_HOST")) settings.host = host;
  return settings;
}
