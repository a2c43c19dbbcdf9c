#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pkg_pdflib/generator/ordered_map.h"

class PdflibWrapper;
class PdiBlock;

// What a template file is read for: its document info entries, and its blocks
// by field name (the block's custom "field" property, else its name), each
// block with its dimensions and properties already read so that it answers
// them after the file has been closed again.
struct TemplateBlocks {
  // Field name -> block name.
  OrderedMap<std::string, std::string> blockNames;
  // Field name -> block; a later page's block replaces an earlier one.
  OrderedMap<std::string, std::shared_ptr<PdiBlock>> blocks;
};

// The document info entries of import document `doc`: key -> text; entries
// that are no name, string or boolean hold their pCOS type word instead.
std::map<std::string, std::string> readTemplateInfo(PdflibWrapper& wrapper, int doc);

// Reads the blocks of every page of the file at `path` on an opening of its
// own, closed again before answering. Without an open output document
// (`documentOpen` false) the file is read inside a scratch document; none
// when that cannot be begun.
std::optional<TemplateBlocks> readTemplateBlocks(PdflibWrapper& wrapper, const std::string& path,
                                                 bool documentOpen);
