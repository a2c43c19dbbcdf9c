#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pkg_pdflib/generator/insertion_ordered_map.h"
#include "pkg_pdflib/pdi_block.h"

class PdflibWrapper;

// What a template file is read for: its document info entries, and its blocks
// by field name (the block's custom "field" property, else its name), each
// block with its dimensions and properties already read so that it answers
// them after the file has been closed again.
struct TemplateBlocks {
  // Field name -> block name.
  InsertionOrderedMap<std::string, std::string> blockNames;
  // Field name -> block; a later page's block replaces an earlier one.
  InsertionOrderedMap<std::string, PdiBlock> blocks;
  // The pages the blocks were read from: the blocks answer through them, so
  // they are kept for as long as the blocks are.
  std::shared_ptr<const void> pages;
};

// The document info entries of import document `doc`: key -> text; entries
// that are no name, string or boolean hold their pCOS type word instead.
InsertionOrderedMap<std::string, std::string> readTemplateInfo(PdflibWrapper& wrapper, int doc);

// Reads the blocks of every page of the file at `path` on an opening of its
// own, closed again before answering. Without an open output document
// (`documentOpen` false) the file is read inside a scratch document; none
// when that cannot be begun.
std::optional<TemplateBlocks> readTemplateBlocks(PdflibWrapper& wrapper, const std::string& path,
                                                 bool documentOpen);
