/*
 * Backs the players' onBegin steps with shared checks and engine calls. Failures go two ways: a
 * file that is missing or cannot be opened is reported through dispatchError and signalled by the
 * return value, while a token without a Page as parent throws.
 */
#include "place_player_support.h"

#include <stdexcept>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace place_support {

bool reportedMissing(ScriptController& controller, const std::string& name) {
  if (controller.canLocateFileResource(name)) return false;
  controller.dispatchError("File does not exist: " + name);
  return true;
}

void applyOpacity(PdflibWrapper& wrapper, double alpha) {
  // The comparison is exact, so 0.9999 still makes a state. It stays current until the caller's
  // restore().
  if (alpha == 1) return;
  wrapper.set_gstate(wrapper.create_gstate("opacityfill=" + doubleToText(alpha)));
}

const std::string& pageTemplateName(const IToken* parent, std::string_view kind) {
  const auto* page = dynamic_cast<const Page*>(parent);
  if (page == nullptr) {
    throw std::runtime_error(std::string(kind) + " must stand directly on a Page");
  }
  // The reference points into the Page and is valid only while that Page lives.
  return page->template_;
}

std::vector<std::string> cdataTexts(const TokenList& children) {
  std::vector<std::string> texts;
  for (const TokenPtr& child : children) {
    if (const auto* cdata = dynamic_cast<const Cdata*>(child.get())) texts.push_back(cdata->text);
  }
  return texts;
}

std::string flagText(bool value) {
  return value ? "true" : "false";
}

int documentPdi(ScriptController& controller, const std::string& path) {
  auto& documents = controller.dictData().pdiDocuments;
  // The key is the path text, so two spellings of one file are opened separately.
  if (auto known = documents.find(path); known != documents.end()) return known->second;
  PdflibWrapper& wrapper = controller.pdflibWrapper();
  // A file the engine cannot open is reported and the play goes on.
  const int document = wrapper.open_pdi_document(
      path, "inmemory=" + flagText(controller.inmemory) + " errorpolicy=return");
  if (document == -1) {
    controller.dispatchError("Could not open pdi document " + path + " (" + wrapper.get_errmsg() +
                             ")");
  } else {
    // Failures are not stored, so the next placing tries again and reports again.
    documents[path] = document;
  }
  return document;
}

}  // namespace place_support
