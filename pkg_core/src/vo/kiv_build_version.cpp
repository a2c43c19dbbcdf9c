/*
 * Takes the second blank-separated word of the build text up to its first hyphen, so "Build
 * 2026-09-29" gives "2026"; with fewer than two words the result is empty.
 */
#include "pkg_core/kiv_build_version.h"

std::string KivBuildVersion::buildYear() const {
  constexpr const char* kBlanks = " \t";
  const auto firstEnd = build_.find_first_of(kBlanks, build_.find_first_not_of(kBlanks));
  const auto secondBegin = build_.find_first_not_of(kBlanks, firstEnd);
  if (firstEnd == std::string::npos || secondBegin == std::string::npos) return "";
  const auto secondEnd = build_.find_first_of(kBlanks, secondBegin);
  const std::string second = build_.substr(secondBegin, secondEnd - secondBegin);
  return second.substr(0, second.find('-'));
}
