/*
 * Prepares resources that later tokens use by name: players load or create them in the engine and
 * store the results in the controller's dictData. A missing file is reported and leaves the tables
 * unchanged. LayerPlayer is on the reading side and needs a handle stored earlier by
 * MakelayerPlayer.
 */
#include "pkg_pdflib/generator/resource_players.h"

#include <stdexcept>

#include "pkg_pdflib/generator/placement_options.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/template_reading.h"
#include "pkg_pdflib/generator/token_file_name.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "place_player_support.h"

void LoadfontPlayer::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(c);
  // Evaluated before the file check, so an options callback runs even if the font file turns out
  // to be missing.
  const std::string optionList = variable.getOptions(ScriptValue(options));
  const std::string lookup = _getFontFilename();
  if (place_support::reportedMissing(c, lookup)) return;
  const std::string path = c.locateFileResource(lookup);
  PdflibWrapper& wrapper = c.pdflibWrapper();
  // Has to precede load_font, which finds the font file through this name.
  setFontOutline(wrapper, name, path);
  const int font = wrapper.load_font(name, encoding, optionList);
  // Both tables use the same key and must be filled together. Loading the name again replaces both
  // entries.
  c.dictData().fonts[name] = font;
  c.dictData().fontEncodings[name] = encoding;
}

std::string LoadfontPlayer::_getFontFilename() {
  return tokenLookupName(controller(), filename, false);
}

void LoadmasterpagePlayer::onBegin() {
  ScriptController& c = controller();
  const std::string lookup = _getMasterFilename();
  if (place_support::reportedMissing(c, lookup)) return;
  const std::string path = c.locateFileResource(lookup);
  ScriptableVariable variable(c);
  const std::string optionList = variable.getOptions(options);
  // The prefix is part of the key: a master page named A is found only under "masterpage_A".
  c.dictData().masterpages["masterpage_" + name] =
      c.pdflibWrapper().open_pdi_document(path, optionList);
}

std::string LoadmasterpagePlayer::_getMasterFilename() {
  return tokenLookupName(controller(), filename, true);
}

void LoadtemplatePlayer::onBegin() {
  ScriptController& c = controller();
  const std::string lookup = _getTemplateFilename();
  if (place_support::reportedMissing(c, lookup)) return;
  const std::string path = c.locateFileResource(lookup);
  ScriptableVariable variable(c);
  const std::string optionList = variable.getOptions(options);
  PdflibWrapper& wrapper = c.pdflibWrapper();
  DictData& dict = c.dictData();
  const int handle = wrapper.open_pdi_document(path, optionList);
  // Stored before the blocks are read. If readTemplateBlocks returns nothing, the template has a
  // handle but no info or block entries, so an entry here does not prove that the other tables
  // have one.
  dict.templates[name] = handle;
  InsertionOrderedMap<std::string, std::string> info = _getInfo(handle);
  // The last argument tells the reader whether a document is currently open; -1 stands for none.
  std::optional<TemplateBlocks> blocks =
      readTemplateBlocks(wrapper, path, dict.documentHandle != -1);
  if (!blocks) return;
  dict.templateInfos[name] = std::move(info);
  dict.templateBlockNames[name] = std::move(blocks->blockNames);
  dict.templateBlocks[name] = std::move(blocks->blocks);
  // This is a list without names, so loading the same template name twice adds a second element,
  // while the entries above are replaced.
  dict.templateBlockPages.push_back(std::move(blocks->pages));
}

std::string LoadtemplatePlayer::_getTemplateFilename() {
  return tokenLookupName(controller(), filename, false);
}

InsertionOrderedMap<std::string, std::string> LoadtemplatePlayer::_getInfo(int handle) {
  return readTemplateInfo(controller().pdflibWrapper(), handle);
}

// The engine makes a spot colour from the current fill colour, so the fill must be set before
// makespotcolor. Here c is the token's cyan value, which is why the controller is called run.
void MakespotcolorPlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  if (!spot.empty()) {
    const auto& spots = run.dictData().spotColors;
    auto it = spots.find(spot);
    // For a spot colour the value after the handle is the tint, and alpha supplies it.
    wrapper.setcolor("fill", "spot", it == spots.end() ? -1 : it->second, alpha, 0, 0);
  } else {
    ScriptableVariable variable(run);
    const double cyan = variable.getDouble(ScriptValue(c));
    const double magenta = variable.getDouble(ScriptValue(m));
    const double yellow = variable.getDouble(ScriptValue(y));
    const double black = variable.getDouble(ScriptValue(k));
    wrapper.setcolor("fill", "cmyk", cyan, magenta, yellow, black);
  }
  run.dictData().spotColors[name] = wrapper.makespotcolor(name);
}

void MakelayerPlayer::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(c);
  c.dictData().layers[name] = c.pdflibWrapper().define_layer(name, variable.getOptions(options));
}

void MakegraphicsstatePlayer::onBegin() {
  ScriptController& c = controller();
  ScriptableVariable variable(c);
  c.dictData().graphicsStates[name] = c.pdflibWrapper().create_gstate(variable.getOptions(options));
}

void LayerPlayer::onBegin() {
  ScriptController& c = controller();
  const auto& layers = c.dictData().layers;
  auto it = layers.find(name);
  // Unlike a missing file this is not merely reported: the exception leaves the player, and no
  // layer is begun.
  if (it == layers.end()) throw std::runtime_error("Layer '" + name + "' not defined");
  c.pdflibWrapper().begin_layer(it->second);
}

void LayerPlayer::onEnd() {
  controller().pdflibWrapper().end_layer();
}

void StylesheetPlayer::onBegin() {
  if (auto text = normalisedStylesheet(place_support::cdataTexts(children))) {
    controller().dictData().stylesheet = *text;
  }
}
