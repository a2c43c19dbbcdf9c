#pragma once

#include <atomic>
#include <stdexcept>
#include <string>

// A request that did not give an answer with a status from 200 to 299: no
// connection, an aborted transfer, or another status (then `status`, else 0).
class KivHttpException : public std::runtime_error {
 public:
  KivHttpException(const std::string& message, long status)
      : std::runtime_error(message), status_(status) {}
  long status() const { return status_; }

 private:
  long status_;
};

struct KivHttpResponse {
  long status = 0;
  std::string body;
};

// Plain HTTP(S) requests without body and without headers of our own. GET
// follows up to five redirects; only http and https are spoken. A request
// stops with KivHttpException soon after `stop` turns true.
class KivHttpClient {
 public:
  explicit KivHttpClient(const std::atomic<bool>& stop);

  KivHttpResponse get(const std::string& url) const;
  KivHttpResponse put(const std::string& url) const;

  // `segment` with every byte but the unreserved ones (letters, digits,
  // "-", ".", "_", "~") written as %XX, so it stays one path segment; the
  // points of "." and ".." are written as %2E too.
  static std::string encodePathSegment(const std::string& segment);

 private:
  KivHttpResponse send(const std::string& method, const std::string& url) const;
  const std::atomic<bool>* stop_;
};
