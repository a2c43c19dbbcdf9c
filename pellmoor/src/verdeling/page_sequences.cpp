#include "pellmoor/page_sequences.h"

#include "pkg_core/string_extension.h"

namespace {

std::string lastPathPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ChunkSequence PageSequences::_createChunkedInfo(MediaSides sides, MediaProduction production,
                                                const std::vector<FileInfo>& fileInfos) {
  switch (sides) {
    case MediaSides::dzbl:
      if (production == MediaProduction::offset) return _createChunkedInfoDZBLoffset(fileInfos);
      if (production == MediaProduction::grootformaat) {
        return _createChunkedInfoDZBLgrootformaat(fileInfos);
      }
      return _createChunkedInfoDZBLdigitaal(fileInfos);
    case MediaSides::dzzb:
      if (production == MediaProduction::offset || production == MediaProduction::grootformaat) {
        return _createChunkedInfoDZZBgrootformaat(fileInfos);
      }
      return _createChunkedInfoDZZBdigitaal(fileInfos);
    case MediaSides::dzab:
      return _createChunkedInfoDZ(fileInfos);
    case MediaSides::ez:
    case MediaSides::unknown:
      break;
  }
  return _createChunkedInfoEZdigitaal(fileInfos);
}

ChunkSequence PageSequences::_createChunkedInfoEZdigitaal(
    const std::vector<FileInfo>& fileInfos) const {
  ChunkSequence sequence;
  for (const auto& info : fileInfos) {
    const int pages = mediaInfoCache_.pageCount(info.file);
    for (int page = 1; page <= pages; ++page) {
      const auto chunk = std::make_shared<const ChunkInfo>(page, info.file);
      for (int copy = 0; copy < info.count; ++copy) sequence.push_back(chunk);
    }
  }
  return sequence;
}

ChunkSequence PageSequences::_createChunkedInfoDZBLdigitaal(
    const std::vector<FileInfo>& fileInfos) const {
  ChunkSequence sequence;
  for (const auto& chunk : _createChunkedInfoEZdigitaal(fileInfos)) {
    sequence.push_back(chunk);
    sequence.push_back(ChunkInfo::zero());
  }
  return sequence;
}

ChunkSequence PageSequences::_createChunkedInfoDZBLoffset(
    const std::vector<FileInfo>& fileInfos) const {
  auto sequence = _createChunkedInfoEZdigitaal(fileInfos);
  sequence.push_back(ChunkInfo::zero());
  return sequence;
}

ChunkSequence PageSequences::_createChunkedInfoDZBLgrootformaat(
    const std::vector<FileInfo>& fileInfos) const {
  return _createChunkedInfoDZBLoffset(fileInfos);
}

ChunkSequence PageSequences::_createChunkedInfoDZZBdigitaal(
    const std::vector<FileInfo>& fileInfos) const {
  auto single = _createChunkedInfoEZdigitaal(fileInfos);
  // Without any page there is no first sheet to head the sequence.
  if (single.empty()) return single;
  if (mediaInfoCache_.pageCount(single.front()->file) == 1) {
    single.insert(single.begin() + 1, ChunkInfo::blank());
  }
  ChunkSequence sequence;
  for (std::size_t index = 0; index < single.size(); ++index) {
    const auto& chunk = single[index] == ChunkInfo::blank() ? ChunkInfo::zero() : single[index];
    sequence.push_back(chunk);
    if (index >= 2) sequence.push_back(chunk);
  }
  return sequence;
}

ChunkSequence PageSequences::_createChunkedInfoDZZBgrootformaat(
    const std::vector<FileInfo>& fileInfos) const {
  ChunkSequence sequence;
  for (const auto& chunk : _createChunkedInfoEZdigitaal(fileInfos)) {
    sequence.push_back(chunk);
    sequence.push_back(chunk);
  }
  return sequence;
}

ChunkSequence PageSequences::_createChunkedInfoDZ(const std::vector<FileInfo>& fileInfos) {
  ChunkSequence sequence;
  for (const auto& info : fileInfos) {
    const int pages = mediaInfoCache_.pageCount(info.file);
    for (int page = 1; page <= pages; page += 2) {
      const auto front = std::make_shared<const ChunkInfo>(page, info.file);
      // The last sheet of a file with an odd page count gets a blank back
      // instead of a page the file does not have.
      const auto back = page + 1 <= pages ? std::make_shared<const ChunkInfo>(page + 1, info.file)
                                          : ChunkInfo::zero();
      for (int copy = 0; copy < info.count; ++copy) {
        if (pages == 1) {
          const bool topvel = StringExtension::containsIgnoreCase(info.file.path(), "topvel");
          const std::string notice =
              topvel ? text_->choose(" EZ topvel gebruikt in DZ layout (blanco pagina toegevoegd)",
                                     " EZ topvel used in DZ layout (blank page added)")
                     : text_->choose(" EZ media gebruikt in DZ layout (blanco pagina toegevoegd)",
                                     " EZ media used in DZ layout (blank page added)");
          messages_.push_back(lastPathPart(info.file.path()) + notice);
        }
        sequence.push_back(front);
        sequence.push_back(back);
      }
    }
  }
  return sequence;
}
