#pragma once

#include <openssl/ssl.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A self-signed certificate for 127.0.0.1, also written to a PEM file that
// a client can trust.
class TestCertificate {
 public:
  TestCertificate();
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  const std::string& pemFile() const { return pemFile_; }
  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
  std::string pemFile_;
};

// One SMTP session on 127.0.0.1, on a port of its own, answered on a thread.
class FakeSmtpServer {
 public:
  enum class Mode {
    plainOnly,  // greets, never offers STARTTLS
    startTls,   // offers STARTTLS and continues over TLS
    silent,     // accepts the connection, never greets
  };

  struct Command {
    bool encrypted;
    std::string line;
  };

  explicit FakeSmtpServer(Mode mode, const TestCertificate* certificate = nullptr);
  ~FakeSmtpServer();
  FakeSmtpServer(const FakeSmtpServer&) = delete;
  FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

  int port() const { return port_; }
  // Waits for the session's end, then answers what the client sent.
  std::vector<Command> commands();
  std::string mailData();

 private:
  void serve();
  void session(int client);

  Mode mode_;
  const TestCertificate* certificate_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<Command> commands_;
  std::string data_;
  std::thread thread_;
};
