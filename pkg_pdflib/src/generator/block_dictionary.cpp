/*
 * Builds the PDF block dictionaries and the option lists of annotations, with each value handed to
 * the engine as option-list text. A nested container is created first, and its handle is then
 * written as a number into an insert on its parent. buildBlockDictionary returns the handle of a
 * dictionary that belongs to no container yet; addBlockToContainer has to file it under the
 * block's name afterwards. The number read by pdfBlockNumber reaches the dictionary as its order
 * entry, for PDF blocks alone.
 */
#include "pkg_pdflib/generator/block_dictionary.h"

#include <charconv>
#include <stdexcept>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"

// The number stands after the single underscore: "logo_3" gives 3. "logo" and "a_b_3" fail with
// the format message, while "logo_" and "logo_3x" fail as invalid numbers.
int pdfBlockNumber(const std::string& name) {
  const std::size_t underscore = name.find('_');
  if (underscore == std::string::npos || name.find('_', underscore + 1) != std::string::npos) {
    throw std::runtime_error("Block-name " + name +
                             " in 'pdfblock' tag does not contain a single underscore: name must "
                             "follow format: <blockname>_<blocknumber>");
  }
  const std::string part = name.substr(underscore + 1);
  int number = 0;
  const char* end = part.data() + part.size();
  // from_chars stops quietly at the first character that is no digit, so comparing stop with end
  // is what rejects "3x". A number too large for int comes back as an error.
  auto [stop, error] = std::from_chars(part.data(), end, number);
  if (part.empty() || error != std::errc() || stop != end) {
    throw std::invalid_argument("Invalid block number: " + part);
  }
  return number;
}

namespace {

// Info and text blocks share one subtype, and the rest of the dictionary treats them alike too.
std::string_view subtypeOf(BlockKind kind) {
  switch (kind) {
    case BlockKind::image:
      return "Image";
    case BlockKind::pdf:
      return "PDF";
    case BlockKind::info:
    case BlockKind::text:
      break;
  }
  return "Text";
}

}  // namespace

// Four containers are made for a block: the dictionary, its Rect array, its position array and its
// Custom dictionary. Only the outer handle is returned, as the others are reached through it.
int buildBlockDictionary(PdflibWrapper& wrapper, const BlockDefinition& block) {
  const bool pdf = block.kind == BlockKind::pdf;
  const std::string rectText = doubleToText(block.llx) + " " + doubleToText(block.lly) + " " +
                               doubleToText(block.urx) + " " + doubleToText(block.ury);
  const int dictionary =
      wrapper.poca_new("containertype=dict usage=blocks type=name key=Type value=Block");
  const int rect =
      wrapper.poca_new("containertype=array usage=blocks type=float values={" + rectText + "}");
  wrapper.poca_insert(dictionary, "type=array key=Rect value=" + intToText(rect));
  wrapper.poca_insert(dictionary, "type=name key=Name value=" + block.name);
  wrapper.poca_insert(dictionary,
                      "type=name key=Subtype value=" + std::string(subtypeOf(block.kind)));
  // nofit keeps a placed PDF page at its own scale, while auto lets the engine fit the content to
  // the box.
  wrapper.poca_insert(dictionary, pdf ? "type=name key=fitmethod value=nofit"
                                      : "type=name key=fitmethod value=auto");
  wrapper.poca_insert(dictionary,
                      "type=name key=orientate value=" + std::string(enumName(block.orientate)));
  if (pdf) {
    wrapper.poca_insert(dictionary,
                        "type=integer key=defaultpdfpage value=" + intToText(block.defaultpdfpage));
  }
  // Position is given in percent of the box, across and then up: {0 100} is the upper left corner,
  // where text starts, and {0 0} the lower left.
  const bool topPosition = block.kind == BlockKind::info || block.kind == BlockKind::text;
  const int position =
      wrapper.poca_new(topPosition ? "containertype=array usage=blocks type=float values={0 100}"
                                   : "containertype=array usage=blocks type=float values={0 0}");
  wrapper.poca_insert(dictionary, "type=array key=position value=" + intToText(position));

  const int custom =
      wrapper.poca_new("containertype=dict usage=blocks type=name key=Type value=Custom");
  if (pdf) {
    wrapper.poca_insert(custom, "type=name key=psmovelimit value=0");
    wrapper.poca_insert(custom, "type=name key=psborder value=0");
    wrapper.poca_insert(custom, "type=float key=mintracking value=0");
    wrapper.poca_insert(custom, "type=float key=minscaling value=0");
    wrapper.poca_insert(custom, "type=float key=outlinewidth value=0");
    wrapper.poca_insert(custom, "type=float key=psmindpi value=0");
    // The order is one above the block number, so "logo_0" gets 1 and "logo_3" gets 4.
    wrapper.poca_insert(custom, "type=integer key=order value=" + intToText(block.blockNumber + 1));
  }
  wrapper.poca_insert(custom, "type=string key=field value=" + block.name);
  if (pdf) {
    // The braces keep both options together as one value; without them the blank would end
    // extraoptions after fitrotation.
    wrapper.poca_insert(custom, "type=string key=extraoptions value={fitrotation=" +
                                    doubleToText(block.fitboxrotate) +
                                    " bleed=" + doubleToText(block.bleed) + "}");
  }
  wrapper.poca_insert(dictionary, "type=dict key=Custom value=" + intToText(custom));
  return dictionary;
}

// With direct=false the block is stored as an indirect PDF object, which the container refers to.
void addBlockToContainer(PdflibWrapper& wrapper, int container, const std::string& name,
                         int dictionary) {
  wrapper.poca_insert(container,
                      "type=dict key=" + name + " direct=false value=" + intToText(dictionary));
}

// Contents and title are braced because they may hold blanks and line breaks; the name is not, so
// it has to be a single word.
std::string textAnnotationOptions(const std::string& contents, const std::string& name,
                                  const std::string& title, const std::string& options) {
  return "contents={" + contents + "} name=" + name + " title={" + title + "} " + options;
}

std::string popupAnnotationOptions(const std::string& name, const std::string& options) {
  return "name=" + name + " " + options;
}
