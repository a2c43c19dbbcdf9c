#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pkg_core/enum_names.h"

// The kinds of installer files, each with its platform text.
enum class InstallerType { apk, deb, dmg, dmgLegacy, exe, msix, zip };
template <>
struct EnumNames<InstallerType> {
  static constexpr std::string_view type = "InstallerType";
  static constexpr auto members =
      std::to_array<std::string_view>({"apk", "deb", "dmg", "dmgLegacy", "exe", "msix", "zip"});
};

std::string platformOf(InstallerType type);
// "InstallerType." followed by the member's name.
std::string toString(InstallerType type);
// "mobile" apk, "console" exe, "web" zip; anything else (the default empty
// text included) the Linux package.
InstallerType installerTypeFromPlatform(const std::string& platform = "");
