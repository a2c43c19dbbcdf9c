#pragma once

#include <filesystem>
#include <string_view>

// Replaces the content of `file` with `content`: written to a temporary file
// in the same folder, flushed to disk and renamed over `file`, so a reader
// sees either the old or the new content, never a part. The new file gets
// `permissions`. Failures throw std::filesystem::filesystem_error and leave
// `file` as it was.
void kivReplaceFileContent(const std::filesystem::path& file, std::string_view content,
                           std::filesystem::perms permissions);
