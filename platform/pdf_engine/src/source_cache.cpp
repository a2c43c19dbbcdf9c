/*
 * Hands out parsed files from a list ordered by recent use, looked up by path and checked against
 * the file's current stat data. A hit moves to the front, a changed file is dropped and parsed
 * again, and adding a file is followed by a trim of the oldest entries.
 */
#include "source_cache.h"

#include <sys/stat.h>

namespace pdfengine {

bool SourceCache::Identity::operator==(const Identity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

SourceCache::SourceCache(size_t maxFiles, unsigned long long maxBytes)
    : maxFiles_(maxFiles), maxBytes_(maxBytes) {}

SourceFile SourceCache::open(const std::string& path,
                             const std::function<std::shared_ptr<QPDF>()>& open) {
  struct stat info {};
  // Without a regular file there is no identity to compare later, so the result is handed out but
  // not kept.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return SourceFile{open()};
  const Identity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != path) continue;
    if (it->identity == identity) {
      entries_.splice(entries_.begin(), entries_, it);
      return it->source;
    }
    entries_.erase(it);  // changed on disk: read it again
    break;
  }
  entries_.push_front(Entry{path, identity, SourceFile{open()}});
  trim();
  return entries_.front().source;
}

void SourceCache::trim() {
  unsigned long long bytes = 0;
  size_t kept = 0;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    bytes += static_cast<unsigned long long>(it->identity.size);
    // The newest entry stays whatever its size, which keeps front() valid in open. With a limit of
    // 100 bytes, sizes 60, 30 and 20 reach 110 at the third, so it and all older ones go.
    if (kept > 0 && (kept >= maxFiles_ || bytes > maxBytes_)) {
      entries_.erase(it, entries_.end());
      return;
    }
    ++kept;
  }
}

}  // namespace pdfengine
