/*
 * Starts and finishes one output PDF. The begin step checks the target path, makes the folders,
 * builds the option list and opens the engine document; the end step closes it, releases the
 * handles gathered in the shared DictData and moves the file to its final name. Both steps derive
 * the final and the intermediate name afresh from the same fields, so these fields and the base
 * path must not change in between. The base path has to be in DictData before the begin step,
 * because the names are resolved against it.
 */
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/engine_text.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

namespace fs = std::filesystem;

namespace {

Logger& logger() {
  return Logger::get("Document");
}

// A bare file name has an empty parent path, for which there is no folder to make;
// create_directories also makes the missing levels in between.
void createFolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (!folder.empty() && !fs::exists(folder)) fs::create_directories(folder);
}

}  // namespace

std::string DocumentPlayer::_applyBasePath(const std::string& name) const {
  const std::string& base = controller().dictData().basepath;
  if (name.starts_with('.')) {
    if (base.empty()) return name;
    std::string rest = name.substr(1);
    // Keeps a single slash at the joint: "./a.pdf" on base "/data/" would give "/data//a.pdf", so
    // the second slash goes; on base "/data" it is needed and stays.
    if (rest.starts_with('/') && base.ends_with('/')) rest.erase(0, 1);
    return base + rest;
  }
  // A bare "b.pdf" goes into the base directory, while "out/b.pdf" or "/tmp/b.pdf" already names a
  // folder and is returned unchanged.
  if (name.find('/') == std::string::npos && !base.empty()) {
    return FileExtension::resolvedPath(FileExtension::withParent(File(name), Directory(base)));
  }
  return name;
}

// The base path is put on first, so the cleaning works on the whole path and not only on the
// written name.
std::string DocumentPlayer::_getDocumentFilename() {
  return doCleanFilename(_applyBasePath(filename));
}

// Without an intermediate name this equals the document name, which is how onEnd knows that there
// is no file to move.
std::string DocumentPlayer::_getIntermediateFilename() {
  if (intermediate.empty()) return _getDocumentFilename();
  return doCleanFilename(_applyBasePath(intermediate));
}

std::string DocumentPlayer::_getTempDirname() const {
  if (StringExtension::isNotBlank(tempdirname)) return tempdirname;
  return KivPaths::instance().tmp().path();
}

void DocumentPlayer::onBegin() {
  // An absolute path has a parent folder even for a bare name, and the engine gets a path that no
  // longer depends on the working directory.
  const fs::path target = fs::absolute(_getDocumentFilename());
  const fs::path intermediateFile = fs::absolute(_getIntermediateFilename());
  // An existing target ends the play here, before a folder is made or the engine is called.
  if (fs::exists(target)) {
    throw std::runtime_error("File " + FileExtension::resolvedPath(File(target.string())) +
                             " should not exist.");
  }
  createFolderOf(target);
  createFolderOf(intermediateFile);

  // Goes out before the options are evaluated and before documentHandle is set for this document.
  controller().dispatchControllerStartDocument();

  const std::string evaluated = ScriptableVariable(controller()).getOptions(ScriptValue(options));
  // The trim removes the leading blank that is left when the evaluated options are empty.
  std::string optlist = StringExtension::trim(
      evaluated + " tempdirname=" + EngineText::optionValue(_getTempDirname()));
  // Defaults are added only for keys the script has not written: "optimize=false" stays as it is
  // and no second "optimize=" follows. The added texts start with a blank because they are
  // appended to a list that is never empty here.
  if (optlist.find("optimize=") == std::string::npos) optlist += " optimize=true";
  if (optlist.find("linearize=") == std::string::npos) optlist += " linearize=true";
  if (optlist.find("objectstreams=") == std::string::npos) optlist += " objectstreams={other}";

  PdflibWrapper& wrapper = controller().pdflibWrapper();
  // The engine writes under the intermediate name; the final name is taken only in onEnd, once the
  // file is complete.
  controller().dictData().documentHandle =
      wrapper.begin_document(intermediateFile.string(), optlist);

  wrapper.set_info("Subject", subject);
  wrapper.set_info("Title", title);
  wrapper.set_info("Creator", std::string(kCreator));
  wrapper.set_info("Author", author);
  wrapper.set_info("Keywords", std::string(kKeywords));
  wrapper.set_info("Imposition", imposition);
  wrapper.set_info("Metadata", metadata);
  wrapper.set_info("FilenameComposer", filenamecomposer);
}

void DocumentPlayer::onEnd() {
  PdflibWrapper& wrapper = controller().pdflibWrapper();
  DictData& dict = controller().dictData();
  // Must come before the handles are released and before the move, since the file is finished only
  // by this call.
  wrapper.end_document();
  dict.documentHandle = -1;

  // Both names use the base path held in dict, so they are worked out before dict.clear() below.
  const std::string finalName = _getDocumentFilename();
  const std::string intermediateName = _getIntermediateFilename();

  for (int container : dict.pocaContainers) wrapper.poca_delete(container);
  dict.pocaContainers.clear();
  // The masterpages and templates maps hold handles of whole documents, not of pages. Each is
  // emptied right after the closing, so a closed handle cannot be found there again.
  for (const auto& [name, handle] : dict.masterpages) wrapper.close_pdi_document(handle);
  dict.masterpages.clear();
  for (const auto& [name, handle] : dict.templates) wrapper.close_pdi_document(handle);
  dict.templates.clear();
  for (const auto& [path, handle] : dict.pdiDocuments) wrapper.close_pdi_document(handle);

  // Two texts may name one file (a/../b.pdf and b.pdf): that file is the
  // finished document and stays where it is.
  std::error_code notBothThere;
  // The cheap text comparison settles the case without an intermediate name. With an error code
  // given, equivalent answers false for a missing file instead of throwing, so the usual case of a
  // final name that does not exist yet goes on to the move.
  if (finalName != intermediateName && !fs::equivalent(finalName, intermediateName, notBothThere)) {
    // onBegin found no such file, but one may have appeared while the document was played.
    FileExtension::deleteSyncIfExists(File(finalName));
    logger().info("Move " + intermediateName + " -> " + finalName);
    FileExtension::renameSyncSafe(File(intermediateName), finalName);
  }

  // Counts the siblings of type Document only. For the second of two documents, position is 1 and
  // count is 2, which is reported as 2 of 2; without a parent both stay 0 and the report is 1 of
  // 1.
  int count = 0;
  int position = 0;
  if (parent != nullptr) {
    for (const TokenPtr& sibling : parent->children) {
      if (sibling->type() != TokenType::Document) continue;
      if (sibling.get() == this) position = count;
      ++count;
    }
  }
  // Sent after the move, so that a listener finds the file under the name it is told.
  controller().dispatchTaskFileCreated(File(finalName));
  controller().dispatchTaskBatchProgression(position + 1, std::max(count, 1));
  controller().dispatchControllerEndDocument();
  controller().createdFiles().push_back(File(finalName));
  // Comes last, so the handlers of the events above still see the data of this document.
  dict.clear();
}
