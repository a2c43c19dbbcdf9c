#pragma once

#include <string>

#include "pkg_pdflib_enums/token_field_enums.h"

class PdflibWrapper;

// The block definitions of a page, built through the engine's object-creation
// interface: one block dictionary per block, added to the page's blocks
// container, which the page hands to the engine when it ends.

enum class BlockKind { image, info, text, pdf };

// One block to define. `blockNumber` and the two PDF-block values are used
// for `BlockKind::pdf` only.
struct BlockDefinition {
  BlockKind kind = BlockKind::info;
  std::string name;
  double llx = 0;
  double lly = 0;
  double urx = 0;
  double ury = 0;
  FitOrientation orientate = FitOrientation::north;
  int defaultpdfpage = 1;
  int blockNumber = 0;
  double fitboxrotate = 0;
  double bleed = 3;
};

// The block number of a PDF block name "<blockname>_<blocknumber>". A name
// that is not exactly two parts around one "_" fails with the engine's
// naming message; a number part that is no integer fails with
// std::invalid_argument.
int pdfBlockNumber(const std::string& name);

// Builds the block dictionary, entry by entry, and answers its handle (the
// engine's -1 below generation 9, where nothing is built).
int buildBlockDictionary(PdflibWrapper& wrapper, const BlockDefinition& block);

// Adds a built dictionary to the page's blocks container under the block's name.
void addBlockToContainer(PdflibWrapper& wrapper, int container, const std::string& name,
                         int dictionary);

// The option list of a text annotation and of a popup annotation.
std::string textAnnotationOptions(const std::string& contents, const std::string& name,
                                  const std::string& title, const std::string& options);
std::string popupAnnotationOptions(const std::string& name, const std::string& options);
