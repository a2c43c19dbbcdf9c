/*
 * Tests how the locale model picks a language at start-up, how it switches and notifies, and how
 * the picker stores a choice. A fake application keeps the cookies in a map, and a helper replaces
 * the locale variables of the environment for one scope. Tasks go to a manual queue that runs only
 * on runAll(), so the immediate and the later notification can be counted apart. The default
 * locale is shared by the whole process, so the fixture clears it around each test.
 */
#include "pkg_locale/kiv_locale_model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_locale/kiv_intl.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_provider.h"
#include "pkg_state_management/kiv_task_queue.h"

namespace {

class FakeApplication : public IApplication {
 public:
  std::string getCookie(const std::string& key) override {
    if (failReads) throw std::runtime_error("store unreadable");
    auto found = cookies.find(key);
    return found == cookies.end() ? "" : found->second;
  }
  void setCookie(const std::string& key, const std::string& value) override {
    // Counted before the failure is thrown, so `writes` is the number of attempts, not of stored
    // values.
    ++writes;
    if (failWrites) throw std::runtime_error("disk full");
    cookies[key] = value;
  }
  std::map<std::string, std::string> cookies;
  bool failReads = false;
  bool failWrites = false;
  int writes = 0;
};

// The locale variables of the environment set for the scope.
class SystemLocale {
 public:
  // Clears all three variables, because LC_ALL or LC_MESSAGES left over from the machine would win
  // over the LANG set here.
  explicit SystemLocale(std::optional<std::string> lang) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      // Copied into a string before unsetenv, after which the pointer from getenv may no longer be
      // valid.
      if (const char* old = getenv(name)) saved_[name] = old;
      unsetenv(name);
    }
    if (lang) setenv("LANG", lang->c_str(), 1);
  }
  ~SystemLocale() {
    // Removes them first, so that a variable that was unset before the scope ends up unset again.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

class KivLocaleModelTest : public ::testing::Test {
 protected:
  void SetUp() override { KivIntl::setDefaultLocale(std::nullopt); }
  void TearDown() override { KivIntl::setDefaultLocale(std::nullopt); }
  // Declared before the scope that refers to it, so the queue outlives its registration.
  KivManualTaskQueue queue;
  KivTaskQueueScope scope{queue};
  FakeApplication application;
};

}  // namespace

TEST_F(KivLocaleModelTest, StartUpDecidesFromStoredChoiceAndSystemLocale) {
  struct Case {
    const char* name;
    std::optional<std::string> systemLocale;
    std::optional<std::string> stored;
    bool withApplication;
    std::string expected;
  };
  // "en_US.UTF-8" ends in Dutch because normalising gives the unsupported "en_-8". With no system
  // locale the stored English is not read, and with no application neither the store nor the
  // system's English is used.
  const Case cases[] = {
      {"stored English on a Dutch system", "nl_NL.UTF-8", "en_US", true, "en_US"},
      {"stored Dutch on an English system", "en_US", "nl_NL", true, "nl_NL"},
      {"nothing stored, system exactly en_US", "en_US", std::nullopt, true, "en_US"},
      {"nothing stored, system en_US.UTF-8", "en_US.UTF-8", std::nullopt, true, "nl_NL"},
      {"nothing stored, system nl_NL", "nl_NL", std::nullopt, true, "nl_NL"},
      {"nothing stored, system C", "C", std::nullopt, true, "nl_NL"},
      {"stored unsupported de_DE", "en_US", "de_DE", true, "nl_NL"},
      {"no system locale", std::nullopt, "en_US", true, "nl_NL"},
      {"no screen tree yet", "en_US", "en_US", false, "nl_NL"},
  };
  for (const Case& c : cases) {
    // Undoes the previous case; a default left in place would be taken as already decided.
    KivIntl::setDefaultLocale(std::nullopt);
    SystemLocale system(c.systemLocale);
    application.cookies.clear();
    if (c.stored) application.cookies["userlocale"] = *c.stored;
    KivLocaleModel model(
        [&]() -> IApplication* { return c.withApplication ? &application : nullptr; });
    int notified = 0;
    model.addListener([&] { ++notified; });
    model.initLocale();
    EXPECT_EQ(model.locale(), c.expected) << c.name;
    EXPECT_EQ(KivIntl::defaultLocale(), c.expected) << c.name;
    // The count varies: initLocale notifies once at its end, and a change inside setLocale adds
    // another before that.
    EXPECT_GE(notified, 1) << c.name;
    queue.runAll();
    // Start-up reads the stored choice but must never write it.
    EXPECT_EQ(application.writes, 0) << c.name;
  }
}

TEST_F(KivLocaleModelTest, ByDefaultReachesTheApplicationThroughTheNavigator) {
  SystemLocale system("nl_NL.UTF-8");
  application.cookies["userlocale"] = "en_US";
  KivFrameScheduler scheduler(nullptr);
  std::shared_ptr<KivBuildContext> root = KivBuildContext::createRoot(scheduler);
  // The application is a member of the fixture, so it is lent to the provider and not disposed by
  // it.
  KivBuildContext& top = KivProvider<IApplication>::place(
      *root, {.create = [&](KivBuildContext&) { return kivBorrowed<IApplication>(application); },
              .dispose = false});
  // Attached to a child below the provider, from where the application can be found.
  navigatorKey().attach(top.child(typeid(KivLocaleModel)));

  KivLocaleModel model;
  model.initLocale();
  EXPECT_EQ(model.locale(), "en_US");

  // Once the tree has ended the stored choice is out of reach.
  root->unmount();
  // Without this the "en_US" from the first model would remain the default and the second would
  // keep it.
  KivIntl::setDefaultLocale(std::nullopt);
  KivLocaleModel later;
  later.initLocale();
  EXPECT_EQ(later.locale(), "nl_NL");
}

TEST_F(KivLocaleModelTest, UnreadableStoredChoiceIsLoggedAndDutchIsUsed) {
  SystemLocale system("en_US");
  // The system is English, so Dutch in the end shows that a failed read does not fall back on the
  // system locale.
  application.failReads = true;
  std::vector<std::string> severe;
  auto subscription = Logger::get("KivLocaleModel").listen([&](const LogRecord& record) {
    if (record.level == Level::SEVERE) severe.push_back(record.message);
  });
  KivLocaleModel model([&] { return &application; });
  model.initLocale();
  EXPECT_EQ(severe, (std::vector<std::string>{"NO COOKIE"}));
  EXPECT_EQ(model.locale(), "nl_NL");
}

TEST_F(KivLocaleModelTest, SwitchingNotifiesNowAndOnceMoreFromTheQueue) {
  // The empty finder means no application can be reached; switching does not need one.
  KivLocaleModel model(nullptr);
  EXPECT_EQ(model.locale(), KivIntl::systemLocale());
  int notified = 0;
  model.addListener([&] { ++notified; });

  // The default was unset, so this counts as a change although locale() read "en_US" before.
  model.setLocale("en_US");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(model.localeObject(), (std::pair<std::string, std::string>{"en", "US"}));
  queue.runAll();
  EXPECT_EQ(notified, 2);

  model.setLocale("en_US");
  queue.runAll();
  EXPECT_EQ(notified, 2);

  // An unsupported code becomes Dutch, which is a real change here: one notification at once and
  // one from the queue bring the count from 2 to 4.
  model.setLocale("fr_FR");
  queue.runAll();
  EXPECT_EQ(model.locale(), "nl_NL");
  EXPECT_EQ(model.language(), "nl");
  EXPECT_EQ(model.country(), "NL");
  EXPECT_EQ(notified, 4);
}

TEST_F(KivLocaleModelTest, LaterNotificationOfAGoneModelIsDropped) {
  int notified = 0;
  {
    KivLocaleModel model(nullptr);
    model.addListener([&] { ++notified; });
    model.setLocale("en_US");
  }
  // The task queued by setLocale outlives the model; it must run without calling the listener
  // again, so the count stays at 1.
  queue.runAll();
  EXPECT_EQ(notified, 1);
}

TEST(KivLocaleModel, SupportedLocalesAndNormalisedNames) {
  EXPECT_EQ(KivLocaleModel::supportedLocales(),
            (std::vector<std::pair<std::string, std::string>>{{"nl", "NL"}, {"en", "US"}}));
  EXPECT_EQ(KivLocaleInfo("sr_Latn_RS").toLocale(),
            (std::pair<std::string, std::string>{"sr", "RS"}));
  // The eight characters of "en_GBxUS" shrink to "en", "_" and "US". "en_GB" is unsupported but
  // short enough to pass, since normalising does not check support.
  const std::pair<std::string, std::string> names[] = {
      {"nl_NL", "nl_NL"}, {"en_US", "en_US"}, {"en_US.UTF-8", "en_-8"},
      {"C", "C"},         {"en_GB", "en_GB"}, {"en_GBxUS", "en_US"},
  };
  for (const auto& [name, normalised] : names) {
    EXPECT_EQ(KivLocaleModel::normalizeLocale(name), normalised) << name;
  }
}

TEST_F(KivLocaleModelTest, PickingAFlagSwitchesAndStoresTheChoice) {
  KivLocaleModel model(nullptr);
  model.setLocale("nl_NL");
  // Drains the notification still waiting from the first switch before counting starts.
  queue.runAll();
  int notified = 0;
  model.addListener([&] { ++notified; });

  KivLocalePicker::onValuePicked(model, &application, "US");
  EXPECT_EQ(model.locale(), "en_US");
  EXPECT_EQ(application.cookies["userlocale"], "en_US");

  // The current language again: stored again, nothing else changes.
  queue.runAll();
  notified = 0;
  KivLocalePicker::onValuePicked(model, &application, "US");
  queue.runAll();
  EXPECT_EQ(notified, 0);
  // The second pick of the same country adds a write but no notification.
  EXPECT_EQ(application.writes, 2);

  KivLocalePicker::onValuePicked(model, &application, "NL");
  EXPECT_EQ(model.locale(), "nl_NL");
  EXPECT_EQ(application.cookies["userlocale"], "nl_NL");

  // A store that fails does not undo the switch; without application nothing is stored.
  application.failWrites = true;
  KivLocalePicker::onValuePicked(model, &application, "US");
  EXPECT_EQ(model.locale(), "en_US");
  KivLocalePicker::onValuePicked(model, nullptr, "NL");
  EXPECT_EQ(model.locale(), "nl_NL");
  // Three picks that stored and one that failed make four attempts; the pick without an
  // application adds none.
  EXPECT_EQ(application.writes, 4);
}

TEST(KivLocalePicker, OffersDutchAndEnglishByCountry) {
  EXPECT_EQ(KivLocalePicker::countries(), (std::vector<std::string>{"NL", "US"}));
  EXPECT_EQ(KivLocalePicker::languageName("NL"), "Nederlands");
  EXPECT_EQ(KivLocalePicker::languageName("US"), "English");
  try {
    // Unknown countries are refused here, whereas onValuePicked treats any country but "NL" as
    // English.
    KivLocalePicker::languageName("DE");
    ADD_FAILURE();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unhandled DE isoCode");
  }
}
