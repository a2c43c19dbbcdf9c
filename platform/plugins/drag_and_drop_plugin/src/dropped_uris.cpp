/*
 * Walks the list in order and keeps what GLib can convert to a file name; a null list gives an
 * empty result.
 */
#include "drag_and_drop_plugin/dropped_uris.h"

#include <glib.h>

namespace drag_and_drop_plugin {

std::vector<std::string> localPaths(const char* const* uris) {
  std::vector<std::string> paths;
  for (const char* const* uri = uris; uri && *uri; ++uri) {
    gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
    if (path) paths.emplace_back(path);
    g_free(path);
  }
  return paths;
}

}  // namespace drag_and_drop_plugin
