/*
 * Plays the block and annotation tokens of a script. A block player evaluates its box and builds
 * its dictionary in onBegin, keeps the handle in blockHandle, and files it in onEnd under its name
 * in the container named by dictData().blocksContainer. That container must have been opened by
 * then, which BlocksPlayer::onBegin does. An annotation does all its work in onEnd and goes
 * straight to the engine, without a container.
 */
#include "pkg_pdflib/generator/block_players.h"

#include <stdexcept>

#include "pkg_pdflib/generator/block_dictionary.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "place_player_support.h"

namespace {

// The block of a block token with its box evaluated.
template <class Token>
BlockDefinition evaluatedBlock(ScriptController& run, const Token& token, BlockKind kind) {
  // The corners are script values and become numbers only here, against the state of the run. The
  // fields not set here matter to buildBlockDictionary for PDF blocks alone, so the other kinds
  // can pass the result on as it is.
  ScriptableVariable variable(run);
  BlockDefinition block;
  block.kind = kind;
  block.name = token.name;
  block.llx = variable.getDouble(token.llx);
  block.lly = variable.getDouble(token.lly);
  block.urx = variable.getDouble(token.urx);
  block.ury = variable.getDouble(token.ury);
  block.orientate = token.orientate;
  return block;
}

}  // namespace

void PdfblockPlayer::onBegin() {
  BlockDefinition block = evaluatedBlock(controller(), *this, BlockKind::pdf);
  // A name without a valid number, such as "logo", throws here, before any engine container has
  // been created for the block.
  block.blockNumber = pdfBlockNumber(name);
  block.defaultpdfpage = defaultpdfpage;
  block.fitboxrotate = fitboxrotate;
  block.bleed = bleed;
  blockHandle = buildBlockDictionary(controller().pdflibWrapper(), block);
}

// Needs the handle left by onBegin. The container is looked up only now, so the block goes into
// the one that is current when its token ends.
void PdfblockPlayer::onEnd() {
  addBlockToContainer(controller().pdflibWrapper(), controller().dictData().blocksContainer, name,
                      blockHandle);
}

void ImageblockPlayer::onBegin() {
  blockHandle = buildBlockDictionary(controller().pdflibWrapper(),
                                     evaluatedBlock(controller(), *this, BlockKind::image));
}

void ImageblockPlayer::onEnd() {
  addBlockToContainer(controller().pdflibWrapper(), controller().dictData().blocksContainer, name,
                      blockHandle);
}

void InfoblockPlayer::onBegin() {
  blockHandle = buildBlockDictionary(controller().pdflibWrapper(),
                                     evaluatedBlock(controller(), *this, BlockKind::info));
}

void InfoblockPlayer::onEnd() {
  addBlockToContainer(controller().pdflibWrapper(), controller().dictData().blocksContainer, name,
                      blockHandle);
}

void TextblockPlayer::onBegin() {
  blockHandle = buildBlockDictionary(controller().pdflibWrapper(),
                                     evaluatedBlock(controller(), *this, BlockKind::text));
}

void TextblockPlayer::onEnd() {
  addBlockToContainer(controller().pdflibWrapper(), controller().dictData().blocksContainer, name,
                      blockHandle);
}

// The text children become the contents, one per line: "a" and "b" give "a", a line feed and "b",
// and no children give empty contents.
void AnnotationPlayer::onEnd() {
  ScriptController& run = controller();
  ScriptableVariable variable(run);
  const double left = variable.getDouble(llx);
  const double bottom = variable.getDouble(lly);
  const double right = variable.getDouble(urx);
  const double top = variable.getDouble(ury);
  const std::string optionList = variable.getOptions(options);
  const std::vector<std::string> texts = place_support::cdataTexts(children);
  std::string contents;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) contents += '\n';
    contents += texts[i];
  }
  PdflibWrapper& wrapper = run.pdflibWrapper();
  switch (annotationType) {
    case AnnotationType::Text:
      wrapper.create_annotation(left, bottom, right, top, "Text",
                                textAnnotationOptions(contents, name, title, optionList));
      return;
    // A popup takes only name and options; the joined texts and the title are not passed on.
    case AnnotationType::Popup:
      wrapper.create_annotation(left, bottom, right, top, "Popup",
                                popupAnnotationOptions(name, optionList));
      return;
    // Any other type stops the run with an error instead of being left out silently.
    default:
      throw std::runtime_error("Unhandled annotation type " + enumText(annotationType));
  }
}
