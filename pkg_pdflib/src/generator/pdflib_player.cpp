/*
 * Plays the root token: it sets up engine logging, base path and search paths, then plays the
 * children in order until they are done or an abort is asked for. The base path goes into DictData
 * before the first child, because DocumentPlayer resolves its file names against it.
 */
#include <filesystem>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/engine_text.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

namespace {

Logger& logger() {
  return Logger::get("Pdflib");
}

// The first occurrence keeps its place, as the order of search paths matters: b, a, b gives b, a.
std::vector<std::string> withoutRepeats(const std::vector<std::string>& paths) {
  std::vector<std::string> result;
  for (const auto& path : paths) {
    if (std::find(result.begin(), result.end(), path) == result.end()) result.push_back(path);
  }
  return result;
}

}  // namespace

void PdflibPlayer::doPlay() {
  onBegin();
  for (const TokenPtr& child : children) {
    playChild(child.get());
    // Playing is synchronous on the worker thread: whatever asked for an abort
    // meanwhile has already set what the abort statuses read.
    if (controller().abort()) break;
  }
  // Also reached after an abort, but not when a child throws.
  onEnd();
}

void PdflibPlayer::onBegin() {
  _initLogging();
  _initBasePath();
  _initSearchPath();
}

void PdflibPlayer::_initLogging() {
  if (!logging) return;
  const File log = FileExtension::withParent(File("pdflib.log"), KivPaths::instance().downloads());
  // The engine's "remove" option deletes an existing log file first, so the log starts empty.
  controller().pdflibWrapper().set_option(
      "logging={filename=" + EngineText::optionValue(log.path()) + " remove}");
}

void PdflibPlayer::_initBasePath() {
  // The working directory stands in only in DictData; the field itself stays empty, so
  // _initSearchPath adds no search path for it.
  controller().dictData().basepath =
      basepath.empty() ? std::filesystem::current_path().string() : basepath;
}

void PdflibPlayer::_initSearchPath() {
  PdflibWrapper& wrapper = controller().pdflibWrapper();
  if (!searchpath.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = searchpath.find(',', start);
      const std::string item = searchpath.substr(start, comma - start);
      // The engine adds each path to its list instead of replacing it, so "a,b" takes two calls;
      // the base path follows as the last one.
      wrapper.set_option("searchpath=" + EngineText::optionValue(item));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (!basepath.empty()) wrapper.set_option("searchpath=" + EngineText::optionValue(basepath));
  if (verbose) {
    std::string list;
    for (const auto& path : _getSearchPaths()) list += (list.empty() ? "" : ", ") + path;
    logger().info("SearchPaths=[" + list + "]");
  }
}

std::vector<std::string> PdflibPlayer::_getSearchPaths() {
  return withoutRepeats(ScriptController::queryEngineSearchPaths(controller().pdflibWrapper()));
}
