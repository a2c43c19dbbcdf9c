/*
 * Sends one mail over SMTP with libcurl and blocks until the exchange has ended. sendMail first
 * checks the addresses and the host, then fills one easy handle with the connection options, the
 * envelope, the headers and the MIME tree from buildBody, and performs the transfer. Failures
 * leave as MailSendException, mostly through check. libcurl keeps only pointers to the header
 * lists and the body, so these must stay alive until the transfer is done.
 */
#include "pkg_simple_runner/smtp_mailer.h"

#include <curl/curl.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <memory>

#include "pkg_core/kiv_uuid_factory.h"
#include "pkg_core/number_text.h"

namespace {

// Turns a libcurl free function into a deleter type, so that the handles below are released on
// every way out, exceptions included.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* handle) const { Free(handle); }
};
using EasyHandle = std::unique_ptr<CURL, Deleter<CURL, curl_easy_cleanup>>;
using Mime = std::unique_ptr<curl_mime, Deleter<curl_mime, curl_mime_free>>;
using HeaderList = std::unique_ptr<curl_slist, Deleter<curl_slist, curl_slist_free_all>>;

// Initialises libcurl once per process, before any thread uses it.
void initialiseCurl() {
  // The static makes concurrent first calls wait for one initialisation. Its result is kept, so
  // after a failure each later call throws the same error again.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) throw MailSendException(curl_easy_strerror(initialised));
}

void append(HeaderList& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  if (grown == nullptr) throw MailSendException("Out of memory while building the message.");
  // libcurl returns the same head when it extends a list. Without the release, reset would free
  // the list that has just grown. If appending fails, the old list is untouched and still owned.
  list.release();
  list.reset(grown);
}

// Header texts never carry a line break of their own.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

bool isAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Packs three bytes into 24 bits and writes them as four groups of six. A rest of one or two bytes
// is padded with "=": "Man" gives "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==". The casts to
// unsigned char keep bytes from 0x80 up from turning negative.
std::string base64(const std::string& bytes) {
  static const char* const alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += alphabet[(value >> shift) & 63];
  }
  if (i < bytes.size()) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(value >> 18) & 63];
    out += alphabet[(value >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(value >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A header word: as it is when plain ASCII, else RFC 2047 encoded.
std::string headerWord(const std::string& text) {
  // Line breaks go first, so the ASCII test and the encoding both see a single line. The letter
  // "é", bytes C3 A9, becomes "=?UTF-8?B?w6k=?=".
  const std::string line = oneLine(text);
  return isAscii(line) ? line : "=?UTF-8?B?" + base64(line) + "?=";
}

std::string twoDigits(int value) {
  return (value < 10 ? "0" : "") + intToText(value);
}

// "Thu, 17 Dec 2026 20:07:44 +0000", independent of the process locale.
std::string dateHeader() {
  static const std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // tm_wday counts from Sunday as 0, tm_mon from January as 0 and tm_year from 1900, so 126 gives
  // 2026. The day of the month is not padded.
  return std::string(days[utc.tm_wday]) + ", " + intToText(utc.tm_mday) + " " + months[utc.tm_mon] +
         " " + intToText(utc.tm_year + 1900) + " " + twoDigits(utc.tm_hour) + ":" +
         twoDigits(utc.tm_min) + ":" + twoDigits(utc.tm_sec) + " +0000";
}

std::string localHostName() {
  std::array<char, 256> name{};
  // The last byte is held back and the array starts as zeros, so a name that is cut off still ends
  // in a zero.
  if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
  return name.data();
}

std::string joined(const std::vector<std::string>& addresses) {
  std::string text;
  for (const auto& address : addresses) text += (text.empty() ? "" : ", ") + address;
  return text;
}

void check(CURLcode code) {
  if (code != CURLE_OK) throw MailSendException(curl_easy_strerror(code));
}

curl_mimepart* textPart(curl_mime* mime, const std::string& text, const char* type) {
  curl_mimepart* part = curl_mime_addpart(mime);
  // libcurl copies the bytes, and the explicit size lets the text contain zero bytes.
  check(curl_mime_data(part, text.data(), text.size()));
  check(curl_mime_type(part, type));
  check(curl_mime_encoder(part, "quoted-printable"));
  return part;
}

// The body: the text and HTML parts as alternatives, then the attachments.
Mime buildBody(CURL* curl, const MailMessage& message, std::vector<HeaderList>& partHeaders) {
  Mime body(curl_mime_init(curl));
  Mime alternatives(curl_mime_init(curl));
  // Plain text comes before HTML, because mail readers take the last alternative they can show as
  // the preferred one.
  textPart(alternatives.get(), message.text, "text/plain; charset=utf-8");
  textPart(alternatives.get(), message.html, "text/html; charset=utf-8");
  curl_mimepart* alternativePart = curl_mime_addpart(body.get());
  // Until this call succeeds the unique_ptr still owns the alternatives, so a throw here frees
  // them. Releasing them afterwards prevents a double free.
  check(curl_mime_subparts(alternativePart, alternatives.get()));
  alternatives.release();  // now owned by the body
  check(curl_mime_type(alternativePart, "multipart/alternative"));

  for (const auto& attachment : message.attachments) {
    curl_mimepart* part = curl_mime_addpart(body.get());
    check(curl_mime_data(part, attachment.bytes.data(), attachment.bytes.size()));
    check(curl_mime_type(part, oneLine(attachment.contentType).c_str()));
    check(curl_mime_filename(part, oneLine(attachment.fileName).c_str()));
    check(curl_mime_encoder(part, "base64"));
    HeaderList headers;
    append(headers,
           "Content-Disposition: attachment; filename=\"" + oneLine(attachment.fileName) + "\"");
    if (!attachment.contentId.empty()) {
      // The id is written as given, so the angle brackets that a Content-ID needs must already be
      // in it.
      append(headers, "Content-ID: " + oneLine(attachment.contentId));
    }
    // The 0 leaves ownership of the list with this code. The list is therefore moved to
    // partHeaders, which the caller keeps until after the transfer; moving the handle does not
    // move the list itself.
    check(curl_mime_headers(part, headers.get(), 0));
    partHeaders.push_back(std::move(headers));
  }
  return body;
}

// What the exchange with the server has reached, from libcurl's trace.
struct Exchange {
  bool greeted = false;
};

int traceExchange(CURL*, curl_infotype type, char*, size_t, void* data) {
  // Any line received from the server counts as the greeting. sendMail uses this to tell a silent
  // server from one that stopped answering later.
  if (type == CURLINFO_HEADER_IN) static_cast<Exchange*>(data)->greeted = true;
  return 0;
}

}  // namespace

std::string sendMail(const MailMessage& message, const MailSettings& settings) {
  // One bad address rejects the whole mail, and copy recipients alone are not enough: there must
  // be at least one direct recipient.
  bool valid = isValidMailAddress(message.senderAddress) && !message.recipients.empty();
  for (const auto& address : message.recipients) valid = valid && isValidMailAddress(address);
  for (const auto& address : message.copyRecipients) valid = valid && isValidMailAddress(address);
  if (!valid) throw MailSendException("Invalid message.");
  if (settings.host.empty()) throw MailSendException("No mail server is set (KIV_SMTP_HOST).");

  initialiseCurl();
  EasyHandle curl(curl_easy_init());
  if (!curl) throw MailSendException("Cannot create a mail connection.");
  CURL* handle = curl.get();

  const std::string hostName = localHostName();
  // libcurl takes the path of an SMTP URL as the name to give in its EHLO greeting. The same host
  // name ends the Message-ID below.
  const std::string url =
      "smtp://" + settings.host + ":" + intToText(settings.port) + "/" + hostName;
  check(curl_easy_setopt(handle, CURLOPT_URL, url.c_str()));
  check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp"));
  // The connection starts as plain SMTP and must be upgraded to TLS. If the server does not offer
  // that, the transfer fails with CURLE_USE_SSL_FAILED before the mail is sent.
  check(curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)));
  check(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L));
  check(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L));
  // Without a certificate file of its own, libcurl uses its default set of authorities.
  if (!settings.trustedCertificates.empty()) {
    check(curl_easy_setopt(handle, CURLOPT_CAINFO, settings.trustedCertificates.c_str()));
  }
  const long timeout = static_cast<long>(settings.timeout.count());
  check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeout));
  // This option takes whole seconds, so the milliseconds are rounded up: 1500 gives 2, and 0 gives
  // the minimum of 1.
  check(curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         std::max(1L, (timeout + 999) / 1000)));
  // Keeps libcurl from using signals for its timeouts, which is needed when mail is sent from a
  // thread.
  check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
  Exchange exchange;
  check(curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, traceExchange));
  check(curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &exchange));
  // libcurl calls the debug function only in verbose mode; with that function set, the trace goes
  // there and not to stderr.
  check(curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L));

  const std::string sender = "<" + message.senderAddress + ">";
  check(curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str()));
  // The envelope decides who receives the mail; the To and Cc headers are only what the reader
  // sees. Copy recipients must therefore be in both.
  HeaderList envelope;
  for (const auto& address : message.recipients) append(envelope, "<" + address + ">");
  for (const auto& address : message.copyRecipients) append(envelope, "<" + address + ">");
  check(curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, envelope.get()));

  HeaderList headers;
  std::string senderName = oneLine(message.senderName);
  // An ASCII name is put in quotes, with a backslash before each quote and backslash in it. An
  // encoded word must stay outside quotes, or mail readers would show it undecoded.
  if (isAscii(senderName)) {
    std::string quoted;
    for (char c : senderName)
      quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    senderName = "\"" + quoted + "\"";
  } else {
    senderName = headerWord(senderName);
  }
  append(headers, "Date: " + dateHeader());
  append(headers, "From: " + senderName + " " + sender);
  append(headers, "To: " + joined(message.recipients));
  if (!message.copyRecipients.empty()) append(headers, "Cc: " + joined(message.copyRecipients));
  append(headers, "Subject: " + headerWord(message.subject));
  append(headers, "Message-ID: <" + KivUuidFactory::instance().v4() + "@" + hostName + ">");
  check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get()));

  // Declared before body, so that on the way out the body is freed before the lists its parts
  // point to.
  std::vector<HeaderList> partHeaders;
  Mime body = buildBody(handle, message, partHeaders);
  check(curl_easy_setopt(handle, CURLOPT_MIMEPOST, body.get()));

  // Starts as zeros, so an empty first byte after the transfer means that libcurl left no detail
  // and its general text for the code is used.
  std::array<char, CURL_ERROR_SIZE> detail{};
  check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail.data()));
  const CURLcode result = curl_easy_perform(handle);
  if (result == CURLE_USE_SSL_FAILED) {
    throw MailSendException("Aborting because connection is not secure");
  }
  // A timeout after the greeting does not match here and is reported by the general case below.
  if (result == CURLE_OPERATION_TIMEDOUT && !exchange.greeted) {
    throw MailSendException("Timed out while waiting for greeting (try ssl).");
  }
  if (result != CURLE_OK) {
    throw MailSendException(detail[0] != '\0' ? std::string(detail.data())
                                              : std::string(curl_easy_strerror(result)));
  }
  // Copy recipients count too: two recipients and one copy give "3 recipients".
  return "Message successfully sent to " +
         intToText(
             static_cast<std::int64_t>(message.recipients.size() + message.copyRecipients.size())) +
         " recipients.";
}
