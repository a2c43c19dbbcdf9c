#include "pellmoor/stack_document.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib_tokens/resource_tokens.h"
#include "pkg_pdflib_tokens/text_tokens.h"

namespace {

PageOrientation orientationOf(double width, double height) {
  if (width < height) return PageOrientation::portrait;
  if (width > height) return PageOrientation::landscape;
  return PageOrientation::unknown;
}

// From the "width x height" in the target's name, when it has one.
PageOrientation documentOrientation(const File& target) {
  const auto dimensions = StringExtension::getDimensions(FileExtension::getName(target));
  if (!dimensions) return PageOrientation::unknown;
  const std::string& text = *dimensions;
  const auto cross = text.find('x');
  double width = 0;
  double height = 0;
  const auto widthText = StringExtension::trim(text.substr(0, cross));
  const auto heightText = StringExtension::trim(text.substr(cross + 1));
  if (std::from_chars(widthText.data(), widthText.data() + widthText.size(), width).ec !=
          std::errc() ||
      std::from_chars(heightText.data(), heightText.data() + heightText.size(), height).ec !=
          std::errc()) {
    return PageOrientation::unknown;
  }
  return orientationOf(width, height);
}

// A page turned against the document's orientation is placed as the
// document's; otherwise by its own trim box.
PageOrientation perFileOrientation(const PdfMediaInfo* info, PageOrientation document) {
  if (!info || info->trimBoxes.empty()) return PageOrientation::unknown;
  const BoxSize& size = info->trimBoxes.front().size();
  const PageOrientation file = orientationOf(size.width, size.height);
  if ((file == PageOrientation::portrait && document == PageOrientation::landscape) ||
      (file == PageOrientation::landscape && document == PageOrientation::portrait)) {
    return document;
  }
  return file;
}

// The size a merged page has in the stack: its media box, turned when the
// player turns the page to the wanted orientation (it compares the page's
// own trim box). Nothing for a page the facts do not describe.
std::optional<BoxSize> placedSize(const PdfMediaInfo* info, int page, PageOrientation wanted) {
  if (!info || info->mediaBoxes.empty()) return std::nullopt;
  const auto index = static_cast<std::size_t>(page - 1);
  const BoxSize& media =
      (index < info->mediaBoxes.size() ? info->mediaBoxes[index] : info->mediaBoxes.front()).size();
  if (index < info->trimBoxes.size() && wanted != PageOrientation::unknown) {
    const BoxSize& trim = info->trimBoxes[index].size();
    const PageOrientation own = orientationOf(trim.width, trim.height);
    if (own != PageOrientation::unknown && own != wanted) return BoxSize(media.height, media.width);
  }
  return media;
}

}  // namespace

nlohmann::ordered_json stackMetadata(const Sheet& sheet, int dataRow) {
  nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
  metadata["@type"] = "digitaal";
  for (int column = 0; column < sheet.getColumnCount(); ++column) {
    metadata[sheet.getCell(1, column)] = sheet.getCell(dataRow, column);
  }
  return metadata;
}

std::shared_ptr<Document> createStackDocument(const std::string& subject, const File& target,
                                              const ChunkSequence& chunks,
                                              const nlohmann::ordered_json& metadata,
                                              const MediaInfoCache& mediaInfoCache) {
  const File intermediate =
      FileExtension::withParent(File(FileExtension::getName(target)), KivPaths::instance().tmp());
  const PageOrientation orientation = documentOrientation(target);

  TokenList children;
  children.push_back(std::make_shared<Fonts>(
      TokenList{std::make_shared<Loadfont>("Arial", "Arial.ttf", "unicode", "embedding=true")}));
  children.push_back(std::make_shared<Stylesheet>(TokenList{std::make_shared<Cdata>(
      "p {fontname=Arial fontsize=10 leading=10 encoding=unicode charref=true}")}));
  // A blank page backs the page before it and takes its size; one that
  // heads the sequence takes the list's blank-page size.
  std::optional<BoxSize> previous;
  // A stack runs through a source's pages in a row: its facts are looked up
  // once per run.
  const std::string* lastSource = nullptr;
  const PdfMediaInfo* lastInfo = nullptr;
  for (const auto& chunk : chunks) {
    if (chunk == ChunkInfo::zero()) {
      if (!previous) {
        const PdfMediaInfo* blank = mediaInfoCache.blankPage();
        if (!blank) {
          throw std::runtime_error("No page size for the blank pages of " +
                                   FileExtension::getName(target));
        }
        previous = blank->mediaBoxes.front().size();
      }
      auto page = std::make_shared<Page>();
      page->width = previous->width;
      page->height = previous->height;
      children.push_back(page);
    } else {
      if (!lastSource || *lastSource != chunk->file.path()) {
        lastSource = &chunk->file.path();
        lastInfo = mediaInfoCache.find(chunk->file);
      }
      const PdfMediaInfo* info = lastInfo;
      const PageOrientation wanted = perFileOrientation(info, orientation);
      previous = placedSize(info, chunk->page, wanted);
      children.push_back(std::make_shared<Mergepdf>(chunk->file.path(), wanted, chunk->page));
    }
  }
  auto document =
      std::make_shared<Document>(std::move(children), FileExtension::resolvedPath(target));
  document->intermediate = FileExtension::resolvedPath(intermediate);
  document->subject = subject;
  document->metadata = StringExtension::htmlEscape(metadata.dump());
  return document;
}
