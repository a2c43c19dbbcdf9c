#pragma once

#include <optional>
#include <string>

// Facts of the platform that several screens and records use.
namespace PlatformUtil {

// The operator's user name, worked out once per process: USER, else
// USERNAME, else the variable named "%username%"; none when no one is set.
const std::optional<std::string>& username();

// The same rule, read from the environment at every call.
std::optional<std::string> usernameFromEnvironment();

// The machine's local host name.
std::string hostname();

}  // namespace PlatformUtil
