/*
 * Remembers, for one run, which files were written or left out and which folders were already
 * cleaned, so that each folder is cleaned once and the run's own output survives.
 */
#include "pellmoor/run_outputs.h"

#include <algorithm>
#include <system_error>

#include "pellmoor/run_leftovers.h"
#include "pellmoor/verdeling_files.h"

namespace fs = std::filesystem;

// Different spellings of one path give the same key, even when the file does not exist yet.
std::string RunOutputs::key(const fs::path& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return (error ? path.lexically_normal() : canonical).string();
}

void RunOutputs::recordWritten(const File& file) {
  writtenFiles_.insert(key(file.path()));
}

bool RunOutputs::wasWritten(const File& file) const {
  return writtenFiles_.contains(key(file.path()));
}

void RunOutputs::recordLeftOut(const File& file) {
  const std::string path = key(file.path());
  // A vector with a search keeps the order of first report and drops repeats.
  if (std::find(leftOut_.begin(), leftOut_.end(), path) == leftOut_.end()) leftOut_.push_back(path);
}

void RunOutputs::removePreviousOutput(const std::optional<Directory>& outputDirectory,
                                      bool dryRun) {
  // Leftovers go in a dry run too; previous output does not.
  if (outputDirectory) removeLeftovers(outputDirectory->path());
  if (dryRun || !outputDirectory) return;
  // insert() reports false for a folder already cleaned in this run.
  if (!cleanedFolders_.insert(key(outputDirectory->path())).second) return;
  VerdelingFiles::removePreviousOutput(outputDirectory, dryRun,
                                       [this](const File& file) { return wasWritten(file); });
}

void RunOutputs::removeLeftovers(const fs::path& folder) {
  if (leftoverFreeFolders_.insert(key(folder)).second) RunLeftovers::removeFrom(folder);
}
