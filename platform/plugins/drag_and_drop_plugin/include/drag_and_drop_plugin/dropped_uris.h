#pragma once

#include <string>
#include <vector>

namespace drag_and_drop_plugin {

// The local paths of a dropped URI list (NULL-terminated); other URIs are
// left out.
std::vector<std::string> localPaths(const char* const* uris);

}  // namespace drag_and_drop_plugin
