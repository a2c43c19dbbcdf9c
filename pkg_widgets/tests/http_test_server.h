/*
 * Serves canned HTTP answers to tests from one background thread, which takes connections one at a
 * time and closes each after a single request. The test's thread and the server's share the routes
 * and the request log under one mutex. Add a route before the request that needs it, since the
 * table is read when the request arrives.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 for tests: answers "METHOD /path" from a
// table (404 for anything else) and records every request it was sent. A
// route marked `hang` answers nothing until the server stops.
class HttpTestServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool hang = false;
  };

  HttpTestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so test runs side by side do not collide;
    // getsockname then reads back which one it was.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
      throw std::runtime_error("cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~HttpTestServer() {
    // The flag ends both the accept loop and a hanging answer. The socket is closed only after the
    // join, as the thread polls it until then.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void route(const std::string& request, Answer answer) {
    std::lock_guard lock(mutex_);
    routes_[request] = std::move(answer);
  }

  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 20 ms limit is there so that the loop sees stopping_ soon, even when no client
      // connects.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      answer(connection);
      ::close(connection);
    }
  }

  void answer(int connection) {
    std::string received;
    char buffer[4096];
    std::size_t headerEnd;
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    std::string requestLine = received.substr(0, received.find("\r\n"));
    std::string method = requestLine.substr(0, requestLine.find(' '));
    // From "GET /a HTTP/1.1" the method is "GET"; the rest starts at index 4 and is cut at the
    // next blank, leaving "/a".
    std::string target = requestLine.substr(method.size() + 1);
    target = target.substr(0, target.find(' '));
    Answer reply{404, "{\"error\":\"not found\"}"};
    {
      // The reply is copied out and the lock released before waiting or sending, so a test can
      // still read requests() while a route hangs.
      std::lock_guard lock(mutex_);
      requests_.push_back(method + " " + target);
      auto found = routes_.find(method + " " + target);
      if (found != routes_.end()) reply = found->second;
    }
    if (reply.hang) {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                           " Test\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                           reply.body;
    ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Answer> routes_;
  std::vector<std::string> requests_;
  std::thread thread_;
};
