#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pellmoor/chunk_info.h"
#include "pellmoor/media_info_cache.h"
#include "pellmoor/pellmoor_text.h"
#include "pkg_core/print_file_enums.h"

// Turns the source files of a stack or print master into the order of their
// pages, with blank pages where the printing sides call for them. Page counts
// come from the list's media-info cache (no PDF is opened); a file missing
// from the cache has no pages. Notices for the operator go to `messages`.
class PageSequences {
 public:
  PageSequences(const MediaInfoCache& mediaInfoCache, std::vector<std::string>& messages,
                std::shared_ptr<const PellmoorText> text)
      : mediaInfoCache_(mediaInfoCache), messages_(messages), text_(std::move(text)) {}

  ChunkSequence _createChunkedInfo(MediaSides sides, MediaProduction production,
                                   const std::vector<FileInfo>& fileInfos);

  ChunkSequence _createChunkedInfoEZdigitaal(const std::vector<FileInfo>& fileInfos) const;
  ChunkSequence _createChunkedInfoDZBLdigitaal(const std::vector<FileInfo>& fileInfos) const;
  ChunkSequence _createChunkedInfoDZBLoffset(const std::vector<FileInfo>& fileInfos) const;
  ChunkSequence _createChunkedInfoDZBLgrootformaat(const std::vector<FileInfo>& fileInfos) const;
  ChunkSequence _createChunkedInfoDZZBdigitaal(const std::vector<FileInfo>& fileInfos) const;
  ChunkSequence _createChunkedInfoDZZBgrootformaat(const std::vector<FileInfo>& fileInfos) const;
  ChunkSequence _createChunkedInfoDZ(const std::vector<FileInfo>& fileInfos);

 private:
  const MediaInfoCache& mediaInfoCache_;
  std::vector<std::string>& messages_;
  std::shared_ptr<const PellmoorText> text_;
};
