/*
 * Runs a script and provides the services its players share. doPlay copies the root token into a
 * player tree, validates it and then plays it; during the play the players reach the engine, the
 * DictData tables, the listeners and the file lookup through the controller. Listeners, abort
 * providers and the wrapper are kept as plain pointers, so they must outlive the controller.
 * Search paths and located files are remembered after they are first found.
 */
#include "pkg_pdflib/script_controller.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/pdflib_wrapper.h"

// Only forgets the handles and closes nothing in the engine, so any closing has to come first. The
// single handles go back to -1, the value that other code tests for "none".
void DictData::clear() {
  basepath.clear();
  documentHandle = -1;
  mediaBox = MediaBox(0, 0, 0, 0);
  blocksContainer = -1;
  masterPageHandle = -1;
  pocaContainers.clear();
  pdiDocuments.clear();
  pdiPages.clear();
  masterpages.clear();
  templates.clear();
  templatePageDocuments.clear();
  spotColors.clear();
  images.clear();
  graphics.clear();
  fonts.clear();
  fontEncodings.clear();
  graphicsStates.clear();
  layers.clear();
  textflows.clear();
  templateInfos.clear();
  templateBlockNames.clear();
  templateBlocks.clear();
  templateBlockPages.clear();
  stylesheet.clear();
}

// A null root becomes an empty Pdflib token, so doPlay can dereference root_ without a check.
ScriptController::ScriptController(PdflibWrapper& wrapper, std::shared_ptr<const Pdflib> root)
    : root_(root ? std::move(root) : std::make_shared<const Pdflib>()), pdflibWrapper_(&wrapper) {
  IToken::clearTokenFactory();
}

std::unique_ptr<ScriptController> ScriptController::create(PdflibWrapper& wrapper,
                                                           std::shared_ptr<const Pdflib> root) {
  return std::make_unique<ScriptController>(wrapper, std::move(root));
}

void ScriptController::addControllerListener(IControllerListener& listener) {
  controllerListeners_.push_back(&listener);
}

void ScriptController::addTaskListener(ITaskListener& listener) {
  taskListeners_.push_back(&listener);
}

void ScriptController::addAbortProvider(IAbortStatus& status) {
  abortProviders_.push_back(&status);
}

void ScriptController::doPlay() {
  std::shared_ptr<PdflibPlayer> playerRoot;
  {
    // The factory is in force for building and validating only; the scope ends before the play
    // starts, while playerRoot lives on outside it.
    TokenFactoryScope scope(tokenFactory_);
    // Each play works on a fresh copy, so running the tree does not alter root_.
    TokenPtr token = tokenFactory_.fromToken(*root_);
    playerRoot = std::dynamic_pointer_cast<PdflibPlayer>(token);
    if (!playerRoot) throw std::invalid_argument("A script's root must be a Pdflib token");
    playerRoot->doValidate();
  }
  playerRoot->doPlay();
}

bool ScriptController::abort() {
  for (IAbortStatus* status : abortProviders_) {
    // The first provider that says yes settles the answer and later ones are not asked. Without
    // providers the result is false.
    if (status->abort()) return true;
  }
  return false;
}

template <class Listener, class Call>
void ScriptController::dispatch(std::vector<Listener*>& listeners, Call call) {
  // The size is compared after each call, so a change is noticed before the next listener is
  // reached. With two listeners, if the first adds a third, the size is 3 instead of 2 and the
  // second is not called. The index also stays valid if the vector moves its storage.
  const std::size_t count = listeners.size();
  for (std::size_t i = 0; i < count; ++i) {
    call(*listeners[i]);
    if (listeners.size() != count) {
      throw std::logic_error(
          "Concurrent modification during iteration: a listener was added "
          "while the listeners were being called");
    }
  }
}

void ScriptController::dispatchControllerStartDocument() {
  dispatch(controllerListeners_, [](IControllerListener& l) { l.onControllerStartDocument(); });
}

void ScriptController::dispatchControllerEndDocument() {
  dispatch(controllerListeners_, [](IControllerListener& l) { l.onControllerEndDocument(); });
}

void ScriptController::dispatchControllerStartPage() {
  dispatch(controllerListeners_, [](IControllerListener& l) { l.onControllerStartPage(); });
}

void ScriptController::dispatchControllerEndPage() {
  dispatch(controllerListeners_, [](IControllerListener& l) { l.onControllerEndPage(); });
}

void ScriptController::dispatchControllerError(const std::string& message) {
  dispatch(controllerListeners_, [&](IControllerListener& l) { l.onControllerError(message); });
}

void ScriptController::dispatchTaskBatchProgression(int index, int count) {
  dispatch(taskListeners_, [&](ITaskListener& l) { l.onTaskProgression(index, count); });
}

void ScriptController::dispatchTaskProgressValue(int percent) {
  dispatch(taskListeners_, [&](ITaskListener& l) { l.onTaskProgressValue(percent); });
}

void ScriptController::dispatchTaskFileCreated(const File& file) {
  dispatch(taskListeners_, [&](ITaskListener& l) { l.onTaskFileCreated(file); });
}

void ScriptController::dispatchTaskError(const std::string& message) {
  dispatch(taskListeners_, [&](ITaskListener& l) { l.onTaskError(message); });
}

void ScriptController::dispatchError(const std::string& message) {
  // Controller listeners come first; if one of them throws, the task listeners do not hear of the
  // error.
  dispatchControllerError(message);
  dispatchTaskError(message);
}

std::vector<std::string> ScriptController::queryEngineSearchPaths(PdflibWrapper& wrapper) {
  std::vector<std::string> paths;
  // The engine numbers its search paths from 1. The loop ends at the first empty answer, and after
  // 255 paths at the latest.
  for (int i = 1; i < 256; ++i) {
    std::string path;
    if (wrapper.get_majorversion() < 10) {
      path = wrapper.get_parameter("searchpath", i);
    } else {
      const double index = wrapper.get_option("searchpath", "resourcenumber=" + intToText(i));
      // From version 10 the engine returns the index of a string, which get_string turns into
      // text. An index of -1 leaves path empty and so ends the loop.
      if (index != -1) path = wrapper.get_string(static_cast<int>(index));
    }
    if (path.empty()) break;
    paths.push_back(std::move(path));
  }
  return paths;
}

namespace {

// Whether a file (not a folder) is found under the path; a question the
// operating system cannot answer fails.
bool fileExists(const std::string& path) {
  return std::filesystem::is_regular_file(std::filesystem::path(path));
}

}  // namespace

std::vector<std::string> ScriptController::withoutRepeats(const std::vector<std::string>& paths) {
  std::vector<std::string> result;
  for (const auto& path : paths) {
    // Keeps the first occurrence and thus the search priority: a, b, a becomes a, b.
    if (std::find(result.begin(), result.end(), path) == result.end()) result.push_back(path);
  }
  return result;
}

std::vector<std::string> ScriptController::getSearchPaths() {
  // Once paths are found, later changes in the engine go unnoticed. An empty result is not
  // remembered as an answer, so the engine is asked again on the next call.
  if (searchPaths_.empty()) searchPaths_ = queryEngineSearchPaths(*pdflibWrapper_);
  return withoutRepeats(searchPaths_);
}

// Tries the name as it stands, then each search path in order: logo.png with the path /img gives
// /img/logo.png. Only hits are remembered, and they are not checked against the disk again. A miss
// returns the name unchanged, so callers have to ask canLocateFileResource first to tell the two
// apart.
std::string ScriptController::locateFileResource(const std::string& name) {
  if (auto found = locatedFiles_.find(name); found != locatedFiles_.end()) return found->second;
  if (fileExists(name)) return locatedFiles_[name] = name;
  for (const auto& path : getSearchPaths()) {
    std::string candidate = path + "/" + name;
    if (fileExists(candidate)) return locatedFiles_[name] = std::move(candidate);
  }
  return name;
}

// Searches in the same order as locateFileResource but looks at the disk each time, without using
// the remembered locations.
bool ScriptController::canLocateFileResource(const std::string& name) {
  if (fileExists(name)) return true;
  for (const auto& path : getSearchPaths()) {
    if (fileExists(path + "/" + name)) return true;
  }
  return false;
}

// The result has the opposite sense to place_support::reportedMissing: true means the file was
// found.
bool ScriptController::canLocateOrReport(const std::string& name) {
  if (canLocateFileResource(name)) return true;
  dispatchError("File does not exist: " + name);
  return false;
}
