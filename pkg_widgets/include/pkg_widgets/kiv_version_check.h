#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "pkg_core/kiv_build_version.h"
#include "pkg_rate_limit/kiv_timers.h"
#include "pkg_state_management/kiv_task_queue.h"
#include "pkg_widgets/kiv_http_client.h"

// What the footer shows after the version check: a download link of a newer
// published version, or the mark of a failed check (the link wins).
struct KivVersionCheckOutcome {
  std::optional<std::string> downloadUrl;
  std::optional<std::string> downloadText;
  bool failed = false;
  friend bool operator==(const KivVersionCheckOutcome&, const KivVersionCheckOutcome&) = default;
};

// The facts of the running program that the check sends to the package server.
struct KivVersionCheckRequest {
  KivBuildVersion buildVersion;
  // The package server's address without a trailing "/".
  std::string serverUrl;
  // The operator's user name; "--" is sent when there is none.
  std::optional<std::string> username;
  std::string hostname;
};

// One check against the package server, run to its end on the calling
// thread: the package's latest version, its installer when that is newer,
// then the start record. Failures only set `failed`; nothing is logged.
KivVersionCheckOutcome kivRunVersionCheck(const KivVersionCheckRequest& request,
                                          const KivHttpClient& client);

// The version check of one footer: 5 seconds after `start` it runs the check
// on a thread of its own and hands the outcome, on the thread that made this
// object, to `onOutcome`. Destroying it before then cancels the check (a
// running request is stopped and its thread joined); no outcome follows.
class KivParcelryVersionCheck {
 public:
  using OnOutcome = std::function<void(const KivVersionCheckOutcome&)>;

  // `timers` must outlive the check.
  KivParcelryVersionCheck(KivVersionCheckRequest request, KivTimers& timers, OnOutcome onOutcome);
  ~KivParcelryVersionCheck();
  KivParcelryVersionCheck(const KivParcelryVersionCheck&) = delete;
  KivParcelryVersionCheck& operator=(const KivParcelryVersionCheck&) = delete;

  // Schedules the one check; later calls do nothing.
  void start();

 private:
  KivVersionCheckRequest request_;
  KivTimers* timers_;
  OnOutcome onOutcome_;
  KivTaskQueue* queue_;
  std::unique_ptr<KivTimer> delay_;
  bool started_ = false;
  std::atomic<bool> stop_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread thread_;
};
