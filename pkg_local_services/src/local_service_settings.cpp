/*
 * Builds the settings from their defaults and the process environment, once per thread at the
 * first call of current(). Later changes to the environment do not reach that thread.
 */
#include "pkg_local_services/local_service_settings.h"

#include <cstdlib>

#include "pkg_core/kiv_environment.h"

namespace {

void readVariable(const char* name, std::string& value) {
  const char* text = std::getenv(name);
  // A variable that is set but empty counts as not set and keeps the default.
  if (text != nullptr && *text != '\0') value = text;
}

LocalServiceSettings fromEnvironment() {
  LocalServiceSettings settings;
  // Has to come before the variables are read, or it would overwrite KIV_CRASH_PAGE_ADDRESS.
  settings.crashPageAddress = kPackageServerUrl();
  readVariable("KIV_BREW_ADDRESS", settings.brewAddress);
  readVariable("KIV_EXIFTOOL_ADDRESS", settings.exiftoolAddress);
  readVariable("KIV_REMBG_ADDRESS", settings.rembgAddress);
  readVariable("KIV_CRASH_PAGE_ADDRESS", settings.crashPageAddress);
  readVariable("KIV_MEDIA_SERVER", settings.mediaServer);
  readVariable("KIV_MEDIA_SHARE_USER", settings.mediaShareUser);
  return settings;
}

}  // namespace

const LocalServiceSettings& LocalServiceSettings::current() {
  thread_local const LocalServiceSettings settings = fromEnvironment();
  return settings;
}
