/*
 * Reads a PDF's document information and its blocks through the engine. The block reader opens the
 * file, takes in the data of every block while it is open, and closes it before returning. The
 * result also owns the pages that its blocks refer to.
 */
#include "pkg_pdflib/generator/template_reading.h"

#include <cmath>
#include <deque>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/pdi.h"
#include "pkg_pdflib/pdi_block.h"

InsertionOrderedMap<std::string, std::string> readTemplateInfo(PdflibWrapper& wrapper, int doc) {
  InsertionOrderedMap<std::string, std::string> info;
  const auto count =
      static_cast<std::int64_t>(std::trunc(wrapper.pcos_get_number(doc, "length:/Info")));
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string entry = "/Info[" + intToText(i) + "]";
    const std::string type = wrapper.pcos_get_string(doc, "type:" + entry);
    const std::string key = wrapper.pcos_get_string(doc, entry + ".key");
    // Values of other types are represented by their type name, so an array entry is stored as
    // "array".
    if (type == "name" || type == "string" || type == "boolean") {
      info[key] = wrapper.pcos_get_string(doc, entry);
    } else {
      info[key] = type;
    }
  }
  return info;
}

namespace {

// Keeps the pages and blocks read from one template file alive together: a
// block answers from what it has read, through its page.
struct TemplateBlockSource {
  explicit TemplateBlockSource(PdflibWrapper& wrapper) : document(wrapper) {}
  PdiDocument document;
  // A deque leaves existing pages where they are when it grows, so blocks can keep referring to
  // them.
  std::deque<PdiPage> pages;
};

}  // namespace

std::optional<TemplateBlocks> readTemplateBlocks(PdflibWrapper& wrapper, const std::string& path,
                                                 bool documentOpen) {
  PdiScope scope(wrapper);
  // The scope is opened only if the caller has no document open; a failure gives no result.
  if (!documentOpen && !scope.doOpen()) return std::nullopt;
  auto source = std::make_shared<TemplateBlockSource>(wrapper);
  PdiDocument& document = source->document;
  document.doOpen(path);
  const int doc = static_cast<int>(document.handle());

  TemplateBlocks result;
  for (int page = 0; page < wrapper.pcos_get_number(doc, "length:pages"); ++page) {
    PdiPage& pdiPage = source->pages.emplace_back(document, page);
    const std::string blocksPath = "length:pages[" + intToText(page) + "]/blocks";
    for (int index = 0; index < wrapper.pcos_get_number(doc, blocksPath); ++index) {
      PdiBlock block(index, pdiPage);
      // Both reads must happen before doClose below.
      block.getBlockDim();
      block.getBlockProps();
      const std::string field = block.getField();
      // A field met again on a later page replaces the earlier block in both maps.
      result.blockNames.insert_or_assign(field, block.getName());
      result.blocks.insert_or_assign(field, std::move(block));
    }
  }
  document.doClose();
  scope.doClose();
  // Without this the pages would be destroyed on return.
  result.pages = std::move(source);
  return result;
}
