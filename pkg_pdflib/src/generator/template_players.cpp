/*
 * Fills the blocks of an imported template page with PDF pages, images and text, and places the
 * template page itself. The players do their work in onBegin and share the run's dictionary data,
 * which must already hold the template page handle and the blocks registered under each template's
 * name. Templatepdf, Templateimage and Templatetext save the graphics state first and restore it
 * in onEnd. Some problems are dispatched as errors and the play goes on, while others, such as a
 * template that is not loaded, are thrown and leave onBegin.
 */
#include "pkg_pdflib/generator/template_players.h"

#include <exception>
#include <stdexcept>

#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/text_flow_players.h"
#include "pkg_pdflib/generator/token_file_name.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "place_player_support.h"

namespace {

// The blocks of the template the token's page names; a template that was not
// loaded fails the play.
const InsertionOrderedMap<std::string, PdiBlock>& pageTemplateBlocks(ScriptController& run,
                                                                     const IToken* parent,
                                                                     std::string_view kind) {
  // The result refers into the run's registry rather than to a copy, so it is good only while that
  // entry stays in place. `kind` serves the error texts.
  const std::string& name = place_support::pageTemplateName(parent, kind);
  const auto& blocks = run.dictData().templateBlocks;
  auto it = blocks.find(name);
  if (it == blocks.end()) {
    throw std::runtime_error(std::string(kind) + ": the page's template '" + name +
                             "' is not loaded");
  }
  return it->second;
}

// Fills a block and reports what went wrong: the engine's error text when it
// raised one, then the failure message after an error or a negative result.
template <class Fill, class Failure>
void fillReported(ScriptController& run, Fill fill, Failure failure) {
  bool failed = false;
  // An exception from the fill ends here, so that the calls closing the page or document after it
  // in Templateblock and Templatepdf can still run.
  try {
    failed = fill() < 0;
  } catch (const std::exception& error) {
    run.dispatchError(error.what());
    failed = true;
  }
  // `failure` is a callable so that its text is built only now: Templatepdf reads get_errmsg in
  // it, which has to happen after the fill has failed.
  if (failed) run.dispatchError(failure());
}

}  // namespace

// --- Templatepage ------------------------------------------------------------------------

void TemplatepagePlayer::onBegin() {
  ScriptController& run = controller();
  const std::string& templateName = place_support::pageTemplateName(parent, "Templatepage");
  PdflibWrapper& wrapper = run.pdflibWrapper();
  // Engines before version 9 also get "adjustpage", but only when the page names a template:
  // version 8 with a named template uses "cloneboxes=true adjustpage", version 9 just
  // "cloneboxes=true".
  const bool adjust = wrapper.get_majorversion() < 9 && !templateName.empty();
  wrapper.fit_pdi_page(run.dictData().templatePageHandle,
                       adjust ? "cloneboxes=true adjustpage" : "cloneboxes=true");
}

// --- Templateblock -----------------------------------------------------------------------

void TemplateblockPlayer::onBegin() {
  ScriptController& run = controller();
  const std::string lookup = _getTemplateFilename();
  if (place_support::reportedMissing(run, lookup)) return;
  const std::string path = run.locateFileResource(lookup);
  ScriptableVariable variable(run);
  const std::string optionList = variable.getOptions(options);
  const std::string& templateName = place_support::pageTemplateName(parent, "Templateblock");
  // Finding the block takes two steps: the page's template name leads to its map of names, and
  // there the token's `name` leads to the block name that the engine is given. A missing template
  // throws, while a missing or empty block name is only reported and skips this token.
  const auto& allNames = run.dictData().templateBlockNames;
  auto names = allNames.find(templateName);
  if (names == allNames.end()) {
    throw std::runtime_error("Templateblock: the page's template '" + templateName +
                             "' is not loaded");
  }
  auto blockName = names->second.find(name);
  if (blockName == names->second.end() || blockName->second.empty()) {
    run.dispatchError("Block does not exist: " + name);
    return;
  }
  PdflibWrapper& wrapper = run.pdflibWrapper();
  // A source placed block after block (the pages of an imposition) is opened
  // once per document.
  const int document = place_support::documentPdi(run, path);
  if (document == -1) return;
  // The page is opened for each token, unlike the document, which documentPdi shares.
  const int pageHandle = wrapper.open_pdi_page(document, page, "");
  if (pageHandle == -1) return;
  const int templatePage = run.dictData().templatePageHandle;
  fillReported(
      run,
      [&] {
        return wrapper.fill_pdfblock(templatePage, blockName->second, pageHandle, optionList);
      },
      [&] { return "Could not place " + path + " (block type wrong?)"; });
  // Only the page is closed. The document stays open because later blocks may take further pages
  // from it.
  wrapper.close_pdi_page(pageHandle);
}

std::string TemplateblockPlayer::_getTemplateFilename() {
  return tokenLookupName(controller(), filename, true);
}

// --- Templatepdf -------------------------------------------------------------------------

void TemplatepdfPlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  // The save comes before the early returns because onEnd restores in every case; a return ahead
  // of it would leave that restore without its save.
  wrapper.save();
  const std::string lookup = _getPdfFilename();
  if (place_support::reportedMissing(run, lookup)) return;
  const std::string path = run.locateFileResource(lookup);
  // "errorpolicy=return" makes a failed opening come back as -1 instead of an exception, so it can
  // be reported with get_errmsg.
  const int document = wrapper.open_pdi_document(path, "errorpolicy=return");
  if (document == -1) {
    run.dispatchError("Could not open pdi document " + path + " (" + wrapper.get_errmsg() + ")");
    return;
  }
  const int pageHandle = wrapper.open_pdi_page(document, page, "");
  if (pageHandle == -1) {
    // The message is dispatched before the document is closed, so get_errmsg still speaks of the
    // page that failed.
    run.dispatchError("Could not open pdi page " + intToText(page) + ", " + path + " (" +
                      wrapper.get_errmsg() + ")");
    // This document was opened for the one token, not shared as in Templateblock, so it is closed
    // on this way out too.
    wrapper.close_pdi_document(document);
    return;
  }
  ScriptableVariable variable(run);
  const std::string fitOptions = variable.getOptions(fitoptions);
  // A block unknown to the registry stops the play with an exception, where Templateblock only
  // reports it. The page is closed before the document it belongs to.
  if (!pageTemplateBlocks(run, parent, "Templatepdf").contains(name)) {
    wrapper.close_pdi_page(pageHandle);
    wrapper.close_pdi_document(document);
    throw std::runtime_error("templatepdf::block '" + name + "' does not exist");
  }
  // Opacity is applied before the fill so that it covers the placed page.
  place_support::applyOpacity(wrapper, variable.getDouble(alpha));
  const int templatePage = run.dictData().templatePageHandle;
  fillReported(
      run, [&] { return wrapper.fill_pdfblock(templatePage, name, pageHandle, fitOptions); },
      [&] { return "Could not place " + path + " (" + wrapper.get_errmsg() + ")"; });
  wrapper.close_pdi_page(pageHandle);
  wrapper.close_pdi_document(document);
}

void TemplatepdfPlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

std::string TemplatepdfPlayer::_getPdfFilename() {
  return tokenLookupName(controller(), filename, false);
}

// --- Templateimage -----------------------------------------------------------------------

void TemplateimagePlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  // As in Templatepdf, the save precedes the early return, because onEnd restores unconditionally.
  wrapper.save();
  const std::string lookup = _getImageFilename();
  if (place_support::reportedMissing(run, lookup)) return;
  const std::string path = run.locateFileResource(lookup);
  const int image = wrapper.load_image(path);
  ScriptableVariable variable(run);
  const std::string fitOptions = variable.getOptions(fitoptions);
  // The registry is asked before the engine is, so an unknown block throws here; fillReported then
  // deals only with failures of the fill itself.
  if (!pageTemplateBlocks(run, parent, "Templateimage").contains(name)) {
    throw std::runtime_error("templateimage::block '" + name + "' does not exist");
  }
  place_support::applyOpacity(wrapper, variable.getDouble(alpha));
  const int templatePage = run.dictData().templatePageHandle;
  fillReported(
      run, [&] { return wrapper.fill_imageblock(templatePage, name, image, fitOptions); },
      [&] { return "Could not place " + path + " (block type wrong?)"; });
}

void TemplateimagePlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

std::string TemplateimagePlayer::_getImageFilename() {
  return tokenLookupName(controller(), filename, false);
}

// --- Templatetext ------------------------------------------------------------------------

void TemplatetextPlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  wrapper.save();
  ScriptableVariable variable(run);
  // The final false turns off the plain-text treatment, so even the flow type "text" takes the
  // handler's way and joins its pieces with line breaks.
  const PreparedTextflow prepared =
      prepareTextflowText(run, children, flowtype, variable.getOptions(textoptions), false);
  const std::string optionList = variable.getOptions(options);
  DictData& dict = run.dictData();
  // A real block fill takes a single text, so the creation options are written in front of it as
  // an inline option list: "begoptlistchar=0x3c " is trimmed and becomes "<begoptlistchar=0x3c>"
  // followed by the text. This way neither looks up the block in the registry nor records a text
  // flow.
  if (useBlock) {
    wrapper.fill_textblock(
        dict.templatePageHandle, name,
        "<" + StringExtension::trim(prepared.createOptions) + ">" + prepared.text, optionList);
    return;
  }
  // Without a name: the first template entered into the blocks registry.
  auto blocks =
      templateName.empty() ? dict.templateBlocks.begin() : dict.templateBlocks.find(templateName);
  // An empty registry ends here as well, since its first entry is then already the end.
  if (blocks == dict.templateBlocks.end()) {
    throw std::runtime_error("Block for " + templateName + " not found.");
  }
  auto block = blocks.value().find(name);
  if (block == blocks.value().end()) {
    std::string available;
    // The known fields go into the message with separators only between them, for example "(title,
    // price)".
    for (const auto& [field, ignored] : blocks->second) {
      if (!available.empty()) available += ", ";
      available += field;
    }
    throw std::runtime_error("Block " + name + " from " + templateName +
                             " not found. Available blocks: (" + available + ")");
  }
  // From here the block lends only its rectangle: the text is laid out as a text flow of its own
  // in those corners instead of filling the block.
  PdiBlock& rectangle = block.value();
  const double llx = DoubleExtension::toPrecision(rectangle.getLLX());
  const double lly = DoubleExtension::toPrecision(rectangle.getLLY());
  const double urx = DoubleExtension::toPrecision(rectangle.getURX());
  const double ury = DoubleExtension::toPrecision(rectangle.getURY());
  const int textflow = wrapper.create_textflow(prepared.text, prepared.createOptions);
  if (textflow < 0) throw std::runtime_error("Could not create textflow from " + prepared.text);
  // Only "_boxempty" is an error. Other answers pass, including the one for text that did not fit
  // completely.
  if (wrapper.fit_textflow(textflow, llx, lly, urx, ury, optionList) == "_boxempty") {
    throw std::runtime_error("Textframe without dimensions (or frame too small?)");
  }
  // The handle is recorded only after the fit has succeeded; a repeated name replaces the earlier
  // handle, and a flow without a name is not recorded.
  if (!name.empty()) dict.textflows[name] = textflow;
}

void TemplatetextPlayer::onEnd() {
  controller().pdflibWrapper().restore();
}
