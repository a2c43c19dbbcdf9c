#pragma once

#include <functional>
#include <string>

#include "pkg_simple_runner/mail_message.h"
#include "ui_engine/task_queue.h"
#include "ui_engine/worker_thread.h"

// Sends mails on a thread of its own, one after another, so that the
// user-interface thread never waits for the mail server.
class MailOutbox {
 public:
  // `sent` is true with the send report, false with the error's text.
  using Done = std::function<void(bool sent, const std::string& report)>;

  // Results are handed to `done` on the main loop of `context` (nullptr: the
  // default one).
  explicit MailOutbox(MailSettings settings, GMainContext* context = nullptr);

  void send(MailMessage message, Done done = {});

 private:
  MailSettings settings_;
  ui_engine::TaskQueue results_;
  // Last, so that it is joined before the queue and settings go.
  ui_engine::WorkerThread thread_;
};
