#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pkg_core/file_values.h"

// The outputs of one run as far as the distribution lists share them: which
// output folders had their earlier stacks and print masters removed, and
// which files the run itself wrote. One per run, shared by every
// distribution list of both passes, so that a list never removes what an
// earlier list of the same run has written into the same folder.
class RunOutputs {
 public:
  // Removes the earlier stacks and print masters ("STACK_", "PRINTEN_",
  // "DRUKKEN_" files ending in ".pdf" in any letter case) directly in the
  // folder, at most once per folder and run, and never a file this run has
  // written. Nothing happens in a dry run or without a folder; a folder that
  // does not exist yet counts as cleaned.
  // It removes the leftovers of killed runs there too (removeLeftovers).
  void removePreviousOutput(const std::optional<Directory>& outputDirectory, bool dryRun);

  // Removes the files an earlier run left under temporary names directly in
  // a folder this run writes (RunLeftovers), at most once per folder and run.
  void removeLeftovers(const std::filesystem::path& folder);

  // Records a file the run has written.
  void recordWritten(const File& file);
  bool wasWritten(const File& file) const;

  // Records an output the run does not write because it would be incomplete;
  // each is kept once, in the order first recorded.
  void recordLeftOut(const File& file);
  const std::vector<std::string>& leftOut() const { return leftOut_; }

 private:
  static std::string key(const std::filesystem::path& path);

  std::set<std::string> cleanedFolders_;
  std::set<std::string> leftoverFreeFolders_;
  std::set<std::string> writtenFiles_;
  std::vector<std::string> leftOut_;
};
