#pragma once

#include <string>

// The deployment's settings that the install hints show. Each is read once
// from the process environment; a variable that is not set leaves the
// default.
struct LocalServiceSettings {
  // KIV_BREW_ADDRESS: the package manager's web address.
  std::string brewAddress = "https://brew.sh";
  // KIV_EXIFTOOL_ADDRESS: the metadata tool's web address.
  std::string exiftoolAddress = "https://exiftool.org";
  // KIV_REMBG_ADDRESS: the background remover's project address.
  std::string rembgAddress = "https://github.com/danielgatis/rembg";
  // KIV_CRASH_PAGE_ADDRESS: the page the crash service points to; the
  // package server's address when not set.
  std::string crashPageAddress;
  // KIV_MEDIA_SERVER and KIV_MEDIA_SHARE_USER: the media server's host name
  // and the user of its read-only share.
  std::string mediaServer = "<server>";
  std::string mediaShareUser = "<user>";

  static const LocalServiceSettings& current();
};
