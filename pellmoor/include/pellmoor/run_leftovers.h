#pragma once

#include <filesystem>
#include <string>

// The files a write leaves beside its target when the process is killed
// before the write ends: the program writes each file under a temporary
// name and renames it to its own name only when it is complete.
namespace RunLeftovers {

// Whether `name` is one of those temporary names: ".<name>.XXXXXX" of a
// text file (.json, .txt, .csv, .tsv), "<name>.pdf.XXXXXX" of a PDF, and
// ".<name>.<uuid>.part" of a file copied beside its target.
bool isTemporaryName(const std::string& name);

// Removes the files directly in `folder` whose names are temporary names;
// every other file, and every folder, stays. A folder that does not exist
// or cannot be read is left as it is.
void removeFrom(const std::filesystem::path& folder);

}  // namespace RunLeftovers
