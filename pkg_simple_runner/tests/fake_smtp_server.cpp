/*
 * An SMTP server for tests that serves a single connection, with a certificate for STARTTLS. The
 * constructor opens a loopback port and starts a thread, on which serve waits for the client and
 * session speaks the protocol and records each command. The methods commands and mailData join
 * that thread first, so a test should end its connection before it asks, or it waits for a
 * timeout. The thread uses the certificate through a pointer, so the certificate must outlive the
 * server.
 */
#include "fake_smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "pkg_core/number_text.h"

TestCertificate::TestCertificate() {
  key_ = EVP_EC_gen("P-256");
  certificate_ = X509_new();
  if (key_ == nullptr || certificate_ == nullptr) throw std::runtime_error("no test key");
  // X.509 counts versions from zero, so 2 stands for version 3, the one that allows extensions.
  X509_set_version(certificate_, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
  // Valid from one minute ago until one hour from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate_), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
  X509_set_pubkey(certificate_, key_);
  X509_NAME* name = X509_get_subject_name(certificate_);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, so a client can verify the certificate with the PEM file
  // alone.
  X509_set_issuer_name(certificate_, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate_, certificate_, nullptr, nullptr, 0);
  // Clients compare an IP address with the alternative names, so the common name alone would not
  // do. CA:TRUE lets the certificate act as its own issuer.
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                   std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate_, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // The signature covers all fields and extensions, so nothing may be changed after this step.
  X509_sign(certificate_, key_, EVP_sha256());
  // The process id keeps test programs that run at the same time from sharing a file.
  pemFile_ =
      (std::filesystem::temp_directory_path() / ("fake-smtp-" + intToText(::getpid()) + ".pem"))
          .string();
  FILE* file = std::fopen(pemFile_.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("cannot write " + pemFile_);
  PEM_write_X509(file, certificate_);
  std::fclose(file);
}

TestCertificate::~TestCertificate() {
  std::filesystem::remove(pemFile_);
  X509_free(certificate_);
  EVP_PKEY_free(key_);
}

FakeSmtpServer::FakeSmtpServer(Mode mode, const TestCertificate* certificate)
    : mode_(mode), certificate_(certificate) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one, and getsockname reads back which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 1) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when port_ is set. The socket is already listening, so a client can connect
  // before the thread reaches accept.
  thread_ = std::thread([this] { serve(); });
}

// The thread has to end before its listening socket is closed. If no client ever connects, this
// takes up to the 20 seconds that serve waits.
FakeSmtpServer::~FakeSmtpServer() {
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::vector<FakeSmtpServer::Command> FakeSmtpServer::commands() {
  // After the first join the thread is no longer joinable, so both getters can be called
  // repeatedly and in either order.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return commands_;
}

std::string FakeSmtpServer::mailData() {
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return data_;
}

void FakeSmtpServer::serve() {
  pollfd waiting{listener_, POLLIN, 0};
  if (::poll(&waiting, 1, 20000) <= 0) return;
  const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  session(client);
  ::close(client);
}

namespace {

// The session's connection, plain until STARTTLS.
struct Connection {
  int socket;
  SSL* tls = nullptr;
  std::string buffered;

  bool write(const std::string& text) {
    if (tls != nullptr) return SSL_write(tls, text.data(), static_cast<int>(text.size())) > 0;
    // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
    // SIGPIPE, which would end the test program.
    return ::send(socket, text.data(), text.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(text.size());
  }

  // One line without its CRLF; false when the client has gone.
  bool readLine(std::string& line) {
    while (true) {
      // Bytes after the first CRLF stay in the buffer for the next call, so a line may arrive in
      // pieces and several lines may arrive together.
      const auto end = buffered.find("\r\n");
      if (end != std::string::npos) {
        line = buffered.substr(0, end);
        buffered.erase(0, end + 2);
        return true;
      }
      pollfd readable{socket, POLLIN, 0};
      // Decrypted bytes can wait inside OpenSSL while the socket itself is quiet; polling then
      // would stall until the timeout.
      if (tls == nullptr || SSL_pending(tls) == 0) {
        if (::poll(&readable, 1, 20000) <= 0) return false;
      }
      char chunk[4096];
      const int count = tls != nullptr ? SSL_read(tls, chunk, sizeof chunk)
                                       : static_cast<int>(::recv(socket, chunk, sizeof chunk, 0));
      if (count <= 0) return false;
      buffered.append(chunk, static_cast<std::size_t>(count));
    }
  }
};

}  // namespace

void FakeSmtpServer::session(int client) {
  Connection connection{client, nullptr, {}};
  SSL_CTX* context = nullptr;
  auto record = [&](const std::string& line) {
    std::lock_guard lock(mutex_);
    commands_.push_back({connection.tls != nullptr, line});
  };
  // Keeps the connection open without a greeting until the client leaves or sends nothing for 20
  // seconds, so a client's own timeout can be tested.
  if (mode_ == Mode::silent) {
    std::string ignored;
    while (connection.readLine(ignored)) {
    }
    return;
  }
  connection.write("220 fake.test ESMTP\r\n");
  std::string line;
  while (connection.readLine(line)) {
    record(line);
    // Four letters tell the commands apart, so STARTTLS is compared as STAR. The comparison is
    // case-sensitive, and a lower-case command gets the 502 answer.
    const std::string verb = line.substr(0, 4);
    if (verb == "EHLO") {
      // Once TLS is on, the repeated EHLO gets a list without STARTTLS.
      const bool offer = mode_ == Mode::startTls && connection.tls == nullptr;
      connection.write(offer ? "250-fake.test\r\n250-STARTTLS\r\n250 8BITMIME\r\n"
                             : "250-fake.test\r\n250 8BITMIME\r\n");
    } else if (verb == "STAR" && mode_ == Mode::startTls && certificate_ != nullptr) {
      // This answer has to go out in plain text, before tls is set and write switches to the
      // encrypted path.
      connection.write("220 Ready to start TLS\r\n");
      context = SSL_CTX_new(TLS_server_method());
      SSL_CTX_use_certificate(context, certificate_->certificate());
      SSL_CTX_use_PrivateKey(context, certificate_->key());
      connection.tls = SSL_new(context);
      SSL_set_fd(connection.tls, client);
      if (SSL_accept(connection.tls) <= 0) break;
    } else if (verb == "DATA") {
      connection.write("354 End data with <CR><LF>.<CR><LF>\r\n");
      // The line with a single dot ends the mail and is not stored. Other lines are kept as they
      // were sent, including a dot that the client doubled.
      std::string data;
      while (connection.readLine(line) && line != ".") data += line + "\r\n";
      {
        std::lock_guard lock(mutex_);
        data_ = data;
      }
      connection.write("250 Queued\r\n");
    } else if (verb == "QUIT") {
      connection.write("221 Bye\r\n");
      break;
    } else if (verb == "MAIL" || verb == "RCPT" || verb == "HELO" || verb == "NOOP" ||
               verb == "RSET") {
      connection.write("250 OK\r\n");
    } else {
      connection.write("502 Command not implemented\r\n");
    }
  }
  if (connection.tls != nullptr) {
    SSL_shutdown(connection.tls);
    SSL_free(connection.tls);
  }
  // Accepts null, which is what a session without STARTTLS passes.
  SSL_CTX_free(context);
}
