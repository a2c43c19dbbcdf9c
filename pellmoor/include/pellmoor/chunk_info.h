#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg_core/file_values.h"

// One source file of a stack or print master with the copies of its pages.
struct FileInfo {
  int count;
  File file;
  // The count, " x " and the file's name.
  std::string toString() const;
};

// One page of a page sequence: a page of a source file, or one of the two
// shared entries (a blank page, or the marker the DZZB digital rule uses
// internally), which are recognised by identity.
class ChunkInfo {
 public:
  ChunkInfo(int page, File file) : page(page), file(std::move(file)) {}

  // Page -1, empty path: a blank page of the finished sequence.
  static const std::shared_ptr<const ChunkInfo>& zero();
  // Page -2, empty path: never leaves the DZZB digital rule.
  static const std::shared_ptr<const ChunkInfo>& blank();

  // The page number, " -> " and the file's name.
  std::string toString() const;

  int page;
  File file;
};

using ChunkSequence = std::vector<std::shared_ptr<const ChunkInfo>>;
