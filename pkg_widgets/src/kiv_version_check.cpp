/*
 * Asks a package server whether a newer version can be downloaded and hands over the outcome at
 * most once, without holding up the caller. start waits on a timer, then runs the check on its own
 * thread; the outcome returns through the task queue that was current at construction. The check
 * fetches the package, confirms that this platform's installer is published, and last records the
 * running version. Exceptions that reach kivRunVersionCheck become a failed outcome.
 */
#include "pkg_widgets/kiv_version_check.h"

#include <chrono>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "pkg_manifest/installer_type.h"
#include "pkg_manifest/kiv_manifest.h"
#include "pkg_manifest/semantic_version.h"

using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// The last blank-separated word: "1.2.3" of "Version 1.2.3".
std::string lastWord(const std::string& text) {
  auto blank = text.rfind(' ');
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

// The value at `path` below `object`; none where a step is absent or null.
// A step through anything but an object cannot be handled.
std::optional<Json> lookup(const Json& object, std::initializer_list<const char*> path) {
  const Json* at = &object;
  for (const char* key : path) {
    if (at->is_null()) return std::nullopt;
    // Thrown for an answer such as a plain text under "latest"; it ends the whole check as failed,
    // while an absent step only means there is nothing to report.
    if (!at->is_object()) throw std::invalid_argument("The package answer has an unknown form");
    auto found = at->find(key);
    if (found == at->end()) return std::nullopt;
    at = &*found;
  }
  if (at->is_null()) return std::nullopt;
  return *at;
}

// A field as it reads in the manifest text: "null" when absent.
std::string fieldText(const Json& body, const char* key) {
  std::optional<Json> value = lookup(body, {"latest", "varnel", key});
  if (!value) return "null";
  return value->is_string() ? value->get<std::string>() : value->dump();
}

std::string segment(const std::string& text) {
  return KivHttpClient::encodePathSegment(text);
}

// Sets the download link when a newer version than the running one has an
// installer on the server.
void handlePackageAnswer(const std::string& answer, const KivVersionCheckRequest& request,
                         const KivHttpClient& client, KivVersionCheckOutcome& outcome) {
  const Json body = Json::parse(answer);
  if (!body.is_object()) return;
  const KivBuildVersion& build = request.buildVersion;
  const SemanticVersion running = SemanticVersion::parse(lastWord(build.version()));
  // Without a version in the answer, latest stays equal to running, so the comparison below ends
  // the check with no link.
  SemanticVersion latest = running;
  if (std::optional<Json> value = lookup(body, {"latest", "varnel", "version"})) {
    if (!value->is_string()) throw std::invalid_argument("The latest version is no text");
    latest = SemanticVersion::parse(value->get<std::string>());
  }
  if (!(running < latest)) return;

  const KivManifest manifest = KivManifest::fromString(
      "name: " + fieldText(body, "name") + "\n" + "version: " + fieldText(body, "version") + "\n" +
      "description: " + fieldText(body, "description") + "\n");
  const std::string installer = manifest.getInstallerFile(installerTypeFromPlatform()).string();
  const std::string package = segment(build.packageName());
  try {
    KivHttpResponse answered =
        client.get(request.serverUrl + "/api/installers/" + package + "/versions/" +
                   segment(latest.toString()) + "/" + segment(installer));
    // A 200 must carry a JSON object to count, and parsing without exceptions turns a malformed
    // body into a value that is no object. The other 2xx statuses count by themselves.
    const bool published = answered.status == 200
                               ? Json::parse(answered.body, nullptr, false).is_object()
                               : answered.status >= 201 && answered.status <= 299;
    if (!published) return;
  } catch (const KivHttpException&) {
    // Caught here and not by the caller, so a failed installer request leaves the outcome without
    // a link but not failed, and the running version is still recorded.
    return;  // no installer published (yet)
  }
  outcome.downloadUrl = request.serverUrl + "/packages/" + package;
  outcome.downloadText = "Download " + latest.toString();
}

}  // namespace

KivVersionCheckOutcome kivRunVersionCheck(const KivVersionCheckRequest& request,
                                          const KivHttpClient& client) {
  KivVersionCheckOutcome outcome;
  const KivBuildVersion& build = request.buildVersion;
  const std::string package = segment(build.packageName());
  try {
    KivHttpResponse answer = client.get(request.serverUrl + "/api/packages/" + package);
    if (answer.status == 200) handlePackageAnswer(answer.body, request, client, outcome);
    // Reached after any status of the first request, but not after an exception. If this request
    // throws, a link found before stays in the outcome next to the failed flag. An absent user
    // name becomes "--" to keep its place in the path.
    client.put(request.serverUrl + "/api/record/" + package + "/" +
               segment(lastWord(build.version())) + "/" + segment(request.username.value_or("--")) +
               "/" + segment(request.hostname) + "/linux");
  } catch (const std::exception&) {
    outcome.failed = true;
  }
  return outcome;
}

KivParcelryVersionCheck::KivParcelryVersionCheck(KivVersionCheckRequest request, KivTimers& timers,
                                                 OnOutcome onOutcome)
    : request_(std::move(request)),
      timers_(&timers),
      onOutcome_(std::move(onOutcome)),
      queue_(&KivTaskQueue::current()) {}

// The order matters. Dropping the timer first keeps it from starting a thread after the join;
// stop_ then tells the thread to post nothing more, and expiring alive_ disarms an outcome already
// in the queue. The join comes last because the thread uses members of this object.
KivParcelryVersionCheck::~KivParcelryVersionCheck() {
  delay_.reset();
  stop_ = true;
  alive_.reset();
  if (thread_.joinable()) thread_.join();
}

void KivParcelryVersionCheck::start() {
  // A second run would assign to thread_ while it may still be joinable, which ends the program.
  if (started_) return;
  started_ = true;
  delay_ = timers_->start(5s, [this] {
    std::weak_ptr<bool> alive = alive_;
    thread_ = std::thread([this, alive] {
      KivHttpClient client(stop_);
      KivVersionCheckOutcome outcome = kivRunVersionCheck(request_, client);
      if (stop_) return;
      // The task holds a bare this, so it tests alive before it touches a member. That is enough
      // only if the queue runs its tasks on the thread that destroys this object.
      queue_->post([this, alive, outcome] {
        if (!alive.expired()) onOutcome_(outcome);
      });
    });
  });
}
