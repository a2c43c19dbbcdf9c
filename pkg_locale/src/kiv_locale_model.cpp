/*
 * Decides, holds and switches the language of the user interface. The model keeps no locale of its
 * own: it reads and writes the process-wide default in KivIntl, so all models share one value.
 * Start-up and the flag picker both go through setLocale, which turns unsupported codes into Dutch
 * and notifies listeners on a change. The operator's choice is read from the application object at
 * start-up and written back only by the picker.
 */
#include "pkg_locale/kiv_locale_model.h"

#include <exception>
#include <stdexcept>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_locale/kiv_intl.h"
#include "pkg_state_management/kiv_task_queue.h"

namespace {

const std::string kDutch = "nl_NL";
const std::string kEnglish = "en_US";
const std::string kUserLocaleKey = "userlocale";

Logger& logger() {
  return Logger::get("KivLocaleModel");
}

bool isSupported(const std::string& code) {
  return code == kDutch || code == kEnglish;
}

std::string beforeFirst(const std::string& text, char marker) {
  auto at = text.find(marker);
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string afterLast(const std::string& text, char marker) {
  auto at = text.rfind(marker);
  return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

// "sr_Latn_RS" gives "sr" and "RS". A code without "_" is returned whole in both places.
std::pair<std::string, std::string> KivLocaleInfo::toLocale() const {
  return {beforeFirst(code_, '_'), afterLast(code_, '_')};
}

KivLocaleModel::KivLocaleModel(ApplicationFinder findApplication)
    : findApplication_(std::move(findApplication)) {}

const std::vector<KivLocaleInfo>& KivLocaleModel::locales() {
  static const std::vector<KivLocaleInfo> supported = {KivLocaleInfo(kDutch),
                                                       KivLocaleInfo(kEnglish)};
  return supported;
}

std::vector<std::pair<std::string, std::string>> KivLocaleModel::supportedLocales() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const KivLocaleInfo& info : locales()) pairs.push_back(info.toLocale());
  return pairs;
}

void KivLocaleModel::initLocale() {
  logger().info("initlocale");
  // The stored choice is looked up only inside onLocaleFound, so without a system locale it is not
  // consulted.
  if (std::optional<std::string> systemLocale = KivIntl::findSystemLocale()) {
    onLocaleFound(*systemLocale);
  } else {
    logger().info("No system locale is set");
  }
  // Reached with no default when no system locale was set, the application was out of reach or its
  // store could not be read. The test is on the default and not on locale(), which would already
  // answer "en_US".
  if (!KivIntl::defaultLocale()) KivIntl::setDefaultLocale(kDutch);
  notifyListeners();
}

void KivLocaleModel::onLocaleFound(const std::string& systemLocale) {
  KivTracerMixin::trace(logger());
  if (IApplication* application = findApplication_ ? findApplication_() : nullptr) {
    try {
      std::string stored = application->getCookie(kUserLocaleKey);
      // "en_US.UTF-8" is normalised to "en_-8", which setLocale does not support and turns into
      // Dutch.
      setLocale(stored.empty() ? normalizeLocale(systemLocale) : stored);
    } catch (const std::exception&) {
      logger().severe("NO COOKIE");
    }
  }
  // Catches an unsupported default that was set earlier through KivIntl, when setLocale was not
  // reached above.
  if (!isSupported(locale())) setLocale(kDutch);
  logger().info("Locale:  " + locale());
}

std::string KivLocaleModel::locale() const {
  return KivIntl::defaultLocale().value_or(KivIntl::systemLocale());
}

void KivLocaleModel::setLocale(const std::string& code) {
  const std::string& chosen = isSupported(code) ? code : kDutch;
  // An unset default equals no code, so a first switch to "en_US" is still a change and notifies,
  // although locale() already gave that value.
  if (KivIntl::defaultLocale() == chosen) return;
  KivIntl::setDefaultLocale(chosen);
  notifyListeners();
  // Date formatting is ready at once; screens that wait for it are told
  // again once the current event has been handled.
  std::weak_ptr<bool> alive = alive_;
  // alive_ is released with the model, so a task that runs later sees the expired pointer and does
  // not touch `this`.
  KivTaskQueue::current().post([this, alive] {
    if (!alive.expired()) notifyListeners();
  });
}

std::string KivLocaleModel::language() const {
  return beforeFirst(locale(), '_');
}

std::string KivLocaleModel::country() const {
  return afterLast(locale(), '_');
}

std::string KivLocaleModel::normalizeLocale(const std::string& name) {
  // Five-character codes such as "nl_NL" pass unchanged, and so do short names such as "C".
  if (name.size() < 6) return name;
  return name.substr(0, 2) + "_" + name.substr(name.size() - 2);
}

namespace KivLocalePicker {

const std::vector<std::string>& countries() {
  static const std::vector<std::string> codes = {"NL", "US"};
  return codes;
}

std::string languageName(const std::string& isoCode) {
  if (isoCode == "NL") return "Nederlands";
  if (isoCode == "US") return "English";
  throw std::invalid_argument("Unhandled " + isoCode + " isoCode");
}

void onValuePicked(KivLocaleModel& model, IApplication* application, const std::string& isoCode) {
  KivTracerMixin::trace(logger(), {.message = isoCode});
  const std::string code = isoCode == "NL" ? kDutch : kEnglish;
  // Switching comes before storing, so a store that fails leaves the new language active.
  model.setLocale(code);
  if (!application) return;
  try {
    // Written even when the language did not change.
    application->setCookie(kUserLocaleKey, code);
  } catch (const std::exception& error) {
    logger().severe(error.what());
  }
}

}  // namespace KivLocalePicker
