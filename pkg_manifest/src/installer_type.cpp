/*
 * Maps installer kinds to display texts, and a separate set of lower-case words to kinds. The two
 * do not round-trip: platformOf(apk) gives "Android", which installerTypeFromPlatform turns into
 * deb.
 */
#include "pkg_manifest/installer_type.h"

std::string platformOf(InstallerType type) {
  switch (type) {
    case InstallerType::apk:
      return "Android";
    case InstallerType::deb:
      return "Linux";
    case InstallerType::dmg:
      return "macOS";
    case InstallerType::dmgLegacy:
      return "macOS (legacy)";
    case InstallerType::exe:
      return "Console";
    case InstallerType::msix:
      return "Windows";
    case InstallerType::zip:
      return "Web";
  }
  // Reached for a value outside the enumerators, such as a cast integer.
  return "";
}

std::string toString(InstallerType type) {
  return enumText(type);
}

InstallerType installerTypeFromPlatform(const std::string& platform) {
  if (platform == "mobile") return InstallerType::apk;
  if (platform == "console") return InstallerType::exe;
  if (platform == "web") return InstallerType::zip;
  return InstallerType::deb;
}
