#include "pellmoor/chunk_info.h"

#include "pkg_core/number_text.h"

namespace {

std::string lastPathPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string FileInfo::toString() const {
  return intToText(count) + " x " + lastPathPart(file.path());
}

const std::shared_ptr<const ChunkInfo>& ChunkInfo::zero() {
  static const auto instance = std::make_shared<const ChunkInfo>(-1, File(""));
  return instance;
}

const std::shared_ptr<const ChunkInfo>& ChunkInfo::blank() {
  static const auto instance = std::make_shared<const ChunkInfo>(-2, File(""));
  return instance;
}

std::string ChunkInfo::toString() const {
  return intToText(page) + " -> " + lastPathPart(file.path());
}
