/*
 * Runs the version check against a local HTTP server and judges it by the requests that arrived
 * and the outcome that came back. The check asks for the latest version of the package, asks for
 * its installer if that version is newer, and then sends a start record. The first tests call it
 * directly on their own thread. The last fixture tests the object around it, where a manual clock
 * sets off the delayed start, another thread does the requests and a manual task queue hands the
 * outcome back. A package answer that fails the check ends it before the record is sent.
 */
#include "pkg_widgets/kiv_version_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "http_test_server.h"

using namespace std::chrono_literals;
using Answer = HttpTestServer::Answer;

namespace {

const std::string kPackage = "/api/packages/pellmoor";
// The segments are package, version, operator, workstation and platform. They match the values the
// fixtures put in their requests, so the two have to change together.
const std::string kRecord = "PUT /api/record/pellmoor/1.2.3/anna/werkplek-7/linux";

// The name has an underscore here, while the installer path below has a hyphen: the check must
// turn pell_moor into pell-moor when it builds the file name.
std::string packageAnswer(const std::string& latest) {
  return R"({"latest":{"varnel":{"version":")" + latest +
         R"(","name":"pell_moor","description":"Pellmoor productie."}}})";
}

// The version occurs twice, as a path segment and in the file name: for 1.3.0 the path ends in
// /1.3.0/pell-moor_1.3.0_all.deb.
std::string installer(const std::string& version) {
  return "GET /api/installers/pellmoor/versions/" + version + "/pell-moor_" + version + "_all.deb";
}

class KivVersionCheckTest : public ::testing::Test {
 protected:
  // Runs one whole check and returns when it is done, so server.requests() is complete afterwards.
  // The version is passed as a display text; "Version 1.2.3" must reach the record as 1.2.3.
  KivVersionCheckOutcome check(std::optional<std::string> username = "anna",
                               std::string version = "Version 1.2.3") {
    KivVersionCheckRequest request{
        KivBuildVersion("pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 7", version),
        server.url(), username, "werkplek-7"};
    return kivRunVersionCheck(request, KivHttpClient(stop));
  }
  // Handed to each HTTP client as its stop flag. It stays false in these tests, so no request is
  // broken off.
  std::atomic<bool> stop{false};
  HttpTestServer server;
};

}  // namespace

TEST_F(KivVersionCheckTest, SameVersionAsksNoInstallerAndSendsTheStartRecord) {
  server.route("GET " + kPackage, {200, packageAnswer("1.2.3")});
  server.route(kRecord, {200, ""});
  EXPECT_EQ(check(), KivVersionCheckOutcome{});
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET " + kPackage, kRecord}));
}

TEST_F(KivVersionCheckTest, NewerVersionWithPublishedInstallerShowsTheLink) {
  server.route("GET " + kPackage, {200, packageAnswer("1.3.0")});
  server.route(installer("1.3.0"), {200, R"({"file":"pell-moor_1.3.0_all.deb"})"});
  server.route(kRecord, {204, ""});
  KivVersionCheckOutcome outcome = check();
  // The link leads to the package page, not to the file. The installer request only finds out
  // whether that version has been published.
  EXPECT_EQ(outcome.downloadUrl, server.url() + "/packages/pellmoor");
  EXPECT_EQ(outcome.downloadText, "Download 1.3.0");
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{"GET " + kPackage, installer("1.3.0"), kRecord}));
}

TEST_F(KivVersionCheckTest, InstallerAnswerDecidesTheLink) {
  struct Case {
    Answer installerAnswer;
    bool link;
  };
  // A 200 needs a JSON object as its body, while the other success codes give the link whatever
  // the body is: 204 has none and 201 holds plain text. Error codes only withhold the link.
  const Case cases[] = {
      {{404, "{}"}, false},    // not published
      {{500, "{}"}, false},    // server trouble: no link, no failure either
      {{200, "[1]"}, false},   // no object
      {{200, "oops"}, false},  // no JSON
      {{204, ""}, true},      {{201, "plain"}, true},
  };
  for (const Case& c : cases) {
    // A server of its own gives each case an empty request list and only its own routes.
    HttpTestServer own;
    own.route("GET " + kPackage, {200, packageAnswer("1.3.0")});
    own.route(installer("1.3.0"), c.installerAnswer);
    own.route(kRecord, {200, ""});
    KivVersionCheckRequest request{
        KivBuildVersion("pellmoor", "Build", "Revision 7", "Version 1.2.3"), own.url(), "anna",
        "werkplek-7"};
    KivVersionCheckOutcome outcome = kivRunVersionCheck(request, KivHttpClient(stop));
    EXPECT_EQ(outcome.downloadText.has_value(), c.link) << c.installerAnswer.status;
    EXPECT_FALSE(outcome.failed) << c.installerAnswer.status;
    // The start record is still sent, and sent last, when there is no link.
    EXPECT_EQ(own.requests().back(), kRecord);
  }
}

// In semantic versioning 1.3.0-beta.1 comes before 1.3.0, so the release is offered. The record
// must keep the full version, including the part after the hyphen.
TEST_F(KivVersionCheckTest, PreReleaseIsOlderThanItsRelease) {
  const std::string record = "PUT /api/record/pellmoor/1.3.0-beta.1/anna/werkplek-7/linux";
  server.route("GET " + kPackage, {200, packageAnswer("1.3.0")});
  server.route(installer("1.3.0"), {200, "{}"});
  server.route(record, {200, ""});
  KivVersionCheckOutcome outcome = check("anna", "Version 1.3.0-beta.1");
  EXPECT_EQ(outcome.downloadText, "Download 1.3.0");
  EXPECT_EQ(server.requests().back(), record);
}

TEST_F(KivVersionCheckTest, PackageAnswersWithoutUsableLatestVersion) {
  struct Case {
    const char* name;
    Answer answer;
    bool failed;
    bool recordSent;
  };
  // Separates having nothing to offer from a broken answer. A missing or null latest, a body that
  // is no object, a 203 and an older version (1.0.9 against 1.2.3) pass quietly and the record
  // follows. A 404, invalid JSON or a malformed latest fails the check and no record is sent;
  // "1.3" is malformed because it lacks the third number.
  const Case cases[] = {
      {"unknown package", {404, "{}"}, true, false},
      {"no latest", {200, R"({"name":"pellmoor"})"}, false, true},
      {"latest null", {200, R"({"latest":null})"}, false, true},
      {"answer is no object", {200, "[1,2]"}, false, true},
      {"answer with another success status", {203, "{}"}, false, true},
      {"answer is no JSON", {200, "<html>"}, true, false},
      {"version is no text", {200, R"({"latest":{"varnel":{"version":130}}})"}, true, false},
      {"version is no semantic version", {200, packageAnswer("1.3")}, true, false},
      {"latest is a list", {200, R"({"latest":[1]})"}, true, false},
      {"older latest", {200, packageAnswer("1.0.9")}, false, true},
  };
  for (const Case& c : cases) {
    HttpTestServer own;
    own.route("GET " + kPackage, c.answer);
    own.route(kRecord, {200, ""});
    KivVersionCheckRequest request{
        KivBuildVersion("pellmoor", "Build", "Revision 7", "Version 1.2.3"), own.url(), "anna",
        "werkplek-7"};
    KivVersionCheckOutcome outcome = kivRunVersionCheck(request, KivHttpClient(stop));
    EXPECT_EQ(outcome.failed, c.failed) << c.name;
    EXPECT_FALSE(outcome.downloadUrl) << c.name;
    EXPECT_EQ(own.requests().back() == kRecord, c.recordSent) << c.name;
  }
}

// The installer's file name is built from the manifest's name. Without it the check fails even
// though 1.3.0 is newer, and neither the installer request nor the record follows.
TEST_F(KivVersionCheckTest, ManifestWithoutNameFailsTheCheck) {
  server.route("GET " + kPackage, {200, R"({"latest":{"varnel":{"version":"1.3.0"}}})"});
  server.route(kRecord, {200, ""});
  KivVersionCheckOutcome outcome = check();
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET " + kPackage}));
}

TEST_F(KivVersionCheckTest, StartRecordNamesTheOperatorSafely) {
  // An empty object names no latest version, so each of the three checks makes exactly two
  // requests.
  server.route("GET " + kPackage, {200, "{}"});
  check(std::nullopt);
  check("an na/../x");
  check("..");
  // An operator name has to stay a single path segment. A missing name becomes "--", a space %20
  // and a slash %2F. A name that is just ".." gets its dots encoded, since such a segment means
  // "one level up" in a URL; inside a longer name the dots can stay.
  EXPECT_EQ(
      server.requests(),
      (std::vector<std::string>{
          "GET " + kPackage, "PUT /api/record/pellmoor/1.2.3/--/werkplek-7/linux",
          "GET " + kPackage, "PUT /api/record/pellmoor/1.2.3/an%20na%2F..%2Fx/werkplek-7/linux",
          "GET " + kPackage, "PUT /api/record/pellmoor/1.2.3/%2E%2E/werkplek-7/linux"}));
}

// The link is settled before the record is sent, so an outcome can carry both a link and the
// failure mark.
TEST_F(KivVersionCheckTest, FailedStartRecordKeepsTheLinkAndMarksTheFailure) {
  server.route("GET " + kPackage, {200, packageAnswer("2.0.0")});
  server.route(installer("2.0.0"), {200, "{}"});
  server.route(kRecord, {500, ""});
  KivVersionCheckOutcome outcome = check();
  EXPECT_EQ(outcome.downloadText, "Download 2.0.0");
  EXPECT_TRUE(outcome.failed);
}

TEST(KivVersionCheck, UnreachableServerFailsTheCheck) {
  std::string url;
  {
    // The inner scope shuts the server down but keeps its address, which leaves a URL where
    // nothing listens any more.
    HttpTestServer closed;
    url = closed.url();
  }
  std::atomic<bool> stop{false};
  KivVersionCheckRequest request{KivBuildVersion::defaultRecord(), url, "anna", "werkplek-7"};
  EXPECT_TRUE(kivRunVersionCheck(request, KivHttpClient(stop)).failed);
}

namespace {

// Members are destroyed in reverse order, so the scope ends while the queue it refers to still
// exists.
class KivParcelryVersionCheckTest : public ::testing::Test {
 protected:
  KivVersionCheckRequest request() {
    return {KivBuildVersion("pellmoor", "Build", "Revision 7", "Version 1.2.3"), server.url(),
            "anna", "werkplek-7"};
  }
  // Waits until the check's thread has handed its outcome to the queue.
  bool waitForOutcome() {
    // Uses real time, because the requests run on a real thread that the manual clock does not
    // drive. The limit turns a hang into a false result.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (queue.pending() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    return queue.pending() > 0;
  }
  KivManualTaskQueue queue;
  KivTaskQueueScope scope{queue};
  KivManualClock clock;
  HttpTestServer server;
};

}  // namespace

TEST_F(KivParcelryVersionCheckTest, ChecksOnceFiveSecondsAfterStart) {
  server.route("GET " + kPackage, {200, packageAnswer("1.3.0")});
  server.route(installer("1.3.0"), {200, "{}"});
  server.route(kRecord, {200, ""});
  std::vector<KivVersionCheckOutcome> outcomes;
  KivParcelryVersionCheck check(request(), clock, [&](const KivVersionCheckOutcome& outcome) {
    outcomes.push_back(outcome);
  });
  check.start();
  // The second start must not add a second check: one outcome and three requests are expected in
  // total.
  check.start();
  clock.advance(4999ms);
  // Gives a check that started too early time to reach the server; without the pause it could go
  // unnoticed. One more millisecond completes the 5000.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(server.requests().empty());
  clock.advance(1ms);
  ASSERT_TRUE(waitForOutcome());
  EXPECT_TRUE(outcomes.empty());  // handed over on the owning thread only
  // Runs the queued handover on the test's own thread, so `outcomes` needs no lock.
  queue.runAll();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].downloadText, "Download 1.3.0");
  // Another minute brings no repeat: the count stays at package, installer and record.
  clock.advance(60s);
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(KivParcelryVersionCheckTest, LeavingWithinFiveSecondsMakesNoRequest) {
  {
    KivParcelryVersionCheck check(request(), clock, [](const KivVersionCheckOutcome&) {
      ADD_FAILURE() << "no outcome expected";
    });
    check.start();
    clock.advance(4s);
  }
  // The check was destroyed after 4 of its 5 seconds. Moving on to 14 would fire a timer left
  // behind, and the pending count shows that it was removed.
  clock.advance(10s);
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(KivParcelryVersionCheckTest, LeavingDuringARequestStopsItWithoutOutcome) {
  server.route("GET " + kPackage, {200, "", true});
  auto check = std::make_unique<KivParcelryVersionCheck>(
      request(), clock,
      [](const KivVersionCheckOutcome&) { ADD_FAILURE() << "no outcome expected"; });
  check->start();
  clock.advance(5s);
  auto deadline = std::chrono::steady_clock::now() + 10s;
  // Waits until the request has arrived, so that the reset below falls in the middle of it and not
  // before it.
  while (server.requests().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(server.requests().size(), 1u);
  auto before = std::chrono::steady_clock::now();
  // Destroying the check has to break off the running request; the time limit shows that it does
  // not sit out a long wait.
  check.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);
  // Runs whatever is still queued, so that an outcome handed over late would reach the handler and
  // fail the test.
  queue.runAll();
}
