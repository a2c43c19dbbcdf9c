/*
 * Checks the small shared pieces under the runner: flags that notify listeners, the message queue,
 * cookies kept through KivPreferences, and the event bus. Each test builds its own objects, but
 * the cookie test also registers a store in the global KivPreferences and takes it out at its end.
 * The bus tests fix the order of delivery: subscribers in the order they subscribed, and an event
 * fired during a delivery after that delivery.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_simple_runner/kiv_event_bus.h"
#include "pkg_simple_runner/runner_providers.h"

namespace {

TEST(RunnerProviders, FlagsNotifyOnlyOnChange) {
  BusyProvider busy;
  MyFormIsValidProvider valid;
  int busyNotes = 0;
  int validNotes = 0;
  busy.addListener([&] { ++busyNotes; });
  valid.addListener([&] { ++validNotes; });
  busy.setBusy(true);
  busy.setBusy(true);
  EXPECT_TRUE(busy.busy());
  EXPECT_FALSE(busy.isNotBusy());
  busy.setBusy(false);
  valid.setIsValid(false);
  valid.setIsValid(true);
  // On `busy` the calls true, true, false make two changes. On `valid` the first false equals the
  // starting value, so only the true counts.
  EXPECT_EQ(busyNotes, 2);
  EXPECT_EQ(validNotes, 1);
}

class Form : public FormParametersProvider {
 public:
  bool doValidate() override { return true; }
};

TEST(RunnerProviders, AnEmptyQueueStaysQuiet) {
  QueueProvider queue;
  int notes = 0;
  queue.addListener([&] { ++notes; });
  Form form;
  queue.clear();
  queue.setErrors(form, {KivLogInfo(ErrorSeverity::error, "x")});
  queue.setWarnings(form, {});
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(notes, 0);
}

TEST(RunnerProviders, CookiesGoThroughThePreferencesStore) {
  // The process id keeps the directories of test runs at the same time apart.
  const auto file = std::filesystem::temp_directory_path() /
                    ("cookies_" + std::to_string(::getpid())) / "preferences.json";
  KivPreferences::registerStore(std::make_shared<KivPreferencesStore>(file));
  ApplicationImpl application;
  EXPECT_EQ(application.getCookie("userlocale"), "");
  application.setCookie("userlocale", "en_US");
  EXPECT_EQ(application.getCookie("userlocale"), "en_US");
  KivPreferences::registerStore(nullptr);
  std::filesystem::remove_all(file.parent_path());
}

struct Alpha {
  int n;
};
struct Beta {};

TEST(KivEventBus, DeliversByTypeInFiringOrderAlsoFromInsideASubscriber) {
  KivEventBus bus;
  std::vector<std::string> seen;
  auto a1 = bus.on<Alpha>([&](const Alpha& a) {
    seen.push_back("a1:" + std::to_string(a.n));
    // Fired from a subscriber: waits until this delivery has ended.
    if (a.n == 1) bus.fire(Beta{});
  });
  auto a2 = bus.on<Alpha>([&](const Alpha& a) { seen.push_back("a2:" + std::to_string(a.n)); });
  auto b = bus.on<Beta>([&](const Beta&) { seen.push_back("b"); });
  bus.fire(Alpha{1});
  // "b" comes last, although a1 fired it before a2 had its turn.
  EXPECT_EQ(seen, (std::vector<std::string>{"a1:1", "a2:1", "b"}));
  a2.cancel();
  bus.fire(Alpha{2});
  EXPECT_EQ(seen.back(), "a1:2");
  // Three entries from the first event and one from the second: a2 is cancelled, and a1 fires Beta
  // only for n == 1.
  EXPECT_EQ(seen.size(), 4u);
}

TEST(KivEventBus, AFailingSubscriberDoesNotSilenceTheOthers) {
  KivEventBus bus;
  int heard = 0;
  auto failing = bus.on<Beta>([](const Beta&) { throw std::runtime_error("subscriber broke"); });
  auto counting = bus.on<Beta>([&](const Beta&) { ++heard; });
  bus.fire(Beta{});
  bus.fire(Beta{});
  // The throwing subscriber comes first and still leaves both events to the second.
  EXPECT_EQ(heard, 2);
}

}  // namespace
