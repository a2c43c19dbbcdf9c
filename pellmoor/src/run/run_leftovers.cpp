/*
 * Recognises files that a stopped run left under temporary names and deletes them from a folder,
 * without descending into subfolders.
 */
#include "pellmoor/run_leftovers.h"

#include <regex>
#include <system_error>

namespace fs = std::filesystem;

namespace RunLeftovers {

// The whole name must fit: ".list.json.a1B2c3" does, "list.json.a1B2c3" lacks the leading dot,
// which only the PDF form can do without.
bool isTemporaryName(const std::string& name) {
  // mkstemp's six letters and digits, and a version 4 uuid as written.
  static const std::regex patterns(
      R"(\..+\.(json|txt|csv|tsv|fingerprint)\.[A-Za-z0-9]{6})"
      R"(|.+\.[pP][dD][fF]\.[A-Za-z0-9]{6})"
      R"(|\..+\.[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\.part)");
  return std::regex_match(name, patterns);
}

void removeFrom(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code unknown;
    // is_regular_file follows links, hence the separate symlink test.
    if (!entry->is_regular_file(unknown) || entry->is_symlink(unknown)) continue;
    if (!isTemporaryName(entry->path().filename().string())) continue;
    std::error_code ignored;
    fs::remove(entry->path(), ignored);
  }
}

}  // namespace RunLeftovers
