#include "pellmoor/media_info_cache.h"

#include "pkg_core/file_extension.h"

void MediaInfoCache::registerSourceFile(PdflibWrapper& wrapper, const File& file) {
  const std::string key = keyOf(file);
  if (!findKey(key)) store(key, PdfMediaInfo::fromFile(wrapper, key));
  fixBlankPage();
}

void MediaInfoCache::put(const File& file, PdfMediaInfo info) {
  const std::string key = keyOf(file);
  if (!findKey(key)) store(key, std::move(info));
  fixBlankPage();
}

const PdfMediaInfo* MediaInfoCache::find(const File& file) const {
  return findKey(keyOf(file));
}

int MediaInfoCache::pageCount(const File& file) const {
  const PdfMediaInfo* info = find(file);
  return info ? info->pages : 0;
}

std::string MediaInfoCache::keyOf(const File& file) const {
  // A relative path resolves against the working folder of the moment.
  if (!file.path().starts_with('/')) return FileExtension::resolvedPath(file);
  if (const auto known = keys_.find(file.path()); known != keys_.end()) return known->second;
  return keys_.emplace(file.path(), FileExtension::resolvedPath(file)).first->second;
}

const PdfMediaInfo* MediaInfoCache::findKey(const std::string& key) const {
  const auto found = positions_.find(key);
  return found == positions_.end() ? nullptr : &entries_[found->second].second;
}

void MediaInfoCache::store(const std::string& key, PdfMediaInfo info) {
  positions_.emplace(key, entries_.size());
  entries_.emplace_back(key, std::move(info));
}

void MediaInfoCache::fixBlankPage() {
  if (findKey(kBlankPageKey)) return;
  // A missing source file has no box to lend; the next file with pages does.
  for (const auto& [key, info] : entries_) {
    if (info.mediaBoxes.empty() || info.trimBoxes.empty()) continue;
    store(kBlankPageKey, PdfMediaInfo({info.mediaBoxes.front()}, {info.trimBoxes.front()}, 0));
    return;
  }
}

std::vector<std::pair<std::string, PdfMediaInfo>> MediaInfoCache::sourceEntries() const {
  std::vector<std::pair<std::string, PdfMediaInfo>> sources;
  for (const auto& entry : entries_) {
    if (entry.first != kBlankPageKey) sources.push_back(entry);
  }
  return sources;
}
