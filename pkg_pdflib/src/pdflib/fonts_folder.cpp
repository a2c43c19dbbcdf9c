/*
 * Builds the .fonts path below HOME, or below "." when HOME is unset or no folder.
 */
#include "fonts_folder.h"

#include <cstdlib>
#include <filesystem>

std::string fontsFolder() {
  const char* home = std::getenv("HOME");
  std::error_code ignored;
  std::string base = home != nullptr && std::filesystem::is_directory(home, ignored) ? home : ".";
  return base + "/.fonts";
}
