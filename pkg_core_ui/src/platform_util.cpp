/*
 * Reads the user name from the environment and the host name from the system.
 */
#include "pkg_core_ui/platform_util.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace PlatformUtil {

const std::optional<std::string>& username() {
  static const std::optional<std::string> name = usernameFromEnvironment();
  return name;
}

std::optional<std::string> usernameFromEnvironment() {
  for (const char* variable : {"USER", "USERNAME", "%username%"}) {
    // A variable that is set but empty still wins.
    if (const char* value = ::getenv(variable)) return std::string(value);
  }
  return std::nullopt;
}

std::string hostname() {
  // The zero fill and the byte held back keep the name terminated even when it is cut.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

}  // namespace PlatformUtil
