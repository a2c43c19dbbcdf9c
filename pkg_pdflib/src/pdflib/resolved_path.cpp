/*
 * Makes a path absolute and removes "." parts, repeated slashes and resolvable ".." parts, working
 * on the text alone, so links are not followed.
 */
#include "resolved_path.h"

#include <filesystem>
#include <vector>

std::string resolvedPath(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    absolute = std::filesystem::current_path().string() + "/" + absolute;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With "<=" the empty part after a final slash is still visited, then dropped: "/a/./b/../c/"
  // gives "/a/c".
  while (start <= absolute.size()) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string::npos) end = absolute.size();
    std::string part = absolute.substr(start, end - start);
    if (part == "..") {
      // A ".." with nothing before it to remove is kept, so "/../a" stays "/../a".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const auto& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}
