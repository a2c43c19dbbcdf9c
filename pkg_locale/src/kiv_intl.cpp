/*
 * Keeps the process-wide default locale behind a mutex and reads the system's locale name from the
 * environment.
 */
#include "pkg_locale/kiv_intl.h"

#include <stdlib.h>

#include <mutex>
#include <utility>

namespace {

// Created on first use, so it is ready even when called while other static objects are being
// initialised.
std::mutex& defaultLocaleMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::string>& defaultLocaleValue() {
  static std::optional<std::string> value;
  return value;
}

}  // namespace

namespace KivIntl {

std::optional<std::string> defaultLocale() {
  std::lock_guard lock(defaultLocaleMutex());
  // The copy is made while the lock is held, so callers never share the stored string.
  return defaultLocaleValue();
}

void setDefaultLocale(std::optional<std::string> code) {
  std::lock_guard lock(defaultLocaleMutex());
  defaultLocaleValue() = std::move(code);
}

std::string systemLocale() {
  return "en_US";
}

std::optional<std::string> findSystemLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = ::getenv(variable);
    // A variable set to an empty text is passed over in favour of the next one.
    if (value && *value) return std::string(value);
  }
  return std::nullopt;
}

}  // namespace KivIntl
