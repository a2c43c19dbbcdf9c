#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pkg_core/file_values.h"
#include "pkg_pdflib/box_types.h"
#include "pkg_pdflib/generator/controller_listeners.h"
#include "pkg_pdflib/generator/insertion_ordered_map.h"
#include "pkg_pdflib/pdf_media_info.h"
#include "pkg_pdflib/pdi_block.h"
#include "pkg_pdflib_interfaces/i_token_factory.h"

class Pdflib;
class PdflibWrapper;
class ScriptController;

// The registry of a script run: the engine handles and names of the current
// document, shared by all players of the run. Handles are engine handles, -1
// for none; names are the token names of the script. Every map keeps its
// entries in the order they were entered.
class DictData {
 public:
  std::string basepath;
  int documentHandle = -1;
  MediaBox mediaBox{0, 0, 0, 0};
  int blocksContainer = -1;
  int masterPageHandle = -1;
  int templatePageHandle = -1;
  std::vector<int> pocaContainers;
  InsertionOrderedMap<std::string, int> pdiDocuments;
  InsertionOrderedMap<std::string, PdfMediaInfo> mediaInfos;
  InsertionOrderedMap<std::string, int> pdiPages;
  InsertionOrderedMap<std::string, int> masterpages;
  InsertionOrderedMap<std::string, int> templates;
  InsertionOrderedMap<int, int> templatePageDocuments;
  InsertionOrderedMap<std::string, int> spotColors;
  InsertionOrderedMap<std::string, int> images;
  InsertionOrderedMap<std::string, int> graphics;
  InsertionOrderedMap<std::string, int> fonts;
  InsertionOrderedMap<std::string, std::string> fontEncodings;
  InsertionOrderedMap<std::string, int> graphicsStates;
  InsertionOrderedMap<std::string, int> layers;
  InsertionOrderedMap<std::string, int> textflows;
  InsertionOrderedMap<std::string, InsertionOrderedMap<std::string, std::string>> templateInfos;
  InsertionOrderedMap<std::string, InsertionOrderedMap<std::string, std::string>>
      templateBlockNames;
  InsertionOrderedMap<std::string, InsertionOrderedMap<std::string, PdiBlock>> templateBlocks;
  // The pages the template blocks were read from (the blocks answer through
  // them).
  std::vector<std::shared_ptr<const void>> templateBlockPages;
  std::string stylesheet;

  // The last step of every document: forgets the document's handles and
  // names. Closes nothing itself (the document player closes what needs
  // closing first); the media infos and the template page handle stay.
  void clear();
};

// Builds the player form of every token kind, bound to one controller.
class PlayerTokenFactory : public ITokenFactory {
 public:
  explicit PlayerTokenFactory(ScriptController& controller) : controller_(controller) {}
  TokenPtr fromJson(const ScriptJson& map) override;
  // The player form of a tree, as fromJson would read the tree's JSON map
  // (the same values, players of the children), without writing the map; the
  // tree handed in is not touched. A cycle or an empty child reference fails
  // as writing the map does.
  TokenPtr fromToken(const IToken& tree);

 private:
  ScriptController& controller_;
};

// One run of a document script: the data-form root handed in, the engine
// object every player calls (borrowed: the controller neither creates nor
// deletes it), the run's registry, the listeners and abort statuses, and the
// caches of the file look-up. Everything happens on the thread that plays.
class ScriptController : public IAbortStatus, public IAbortStatusProvider {
 public:
  // A controller for the root (an empty root when none is given). Use
  // `create` where other threads' conversions may run; tests of single
  // players construct directly.
  explicit ScriptController(PdflibWrapper& wrapper, std::shared_ptr<const Pdflib> root = nullptr);
  ScriptController(const ScriptController&) = delete;
  ScriptController& operator=(const ScriptController&) = delete;

  // Constructs a controller.
  static std::unique_ptr<ScriptController> create(PdflibWrapper& wrapper,
                                                  std::shared_ptr<const Pdflib> root);

  void addControllerListener(IControllerListener& listener);
  void addTaskListener(ITaskListener& listener);
  void addAbortProvider(IAbortStatus& status) override;

  // Converts the root into a player-form tree, validates it and plays it.
  // Everything happens on the calling thread, which owns both trees.
  void doPlay();

  // The first abort status that answers true stops the asking; false when
  // none does (also when there is none).
  bool abort() override;

  // Each calls the callback of the same event of every listener of its kind,
  // in registration order. A listener added while a dispatch runs fails that
  // dispatch; a failing callback fails it at once.
  void dispatchControllerStartDocument();
  void dispatchControllerEndDocument();
  void dispatchControllerStartPage();
  void dispatchControllerEndPage();
  void dispatchControllerError(const std::string& message);
  void dispatchTaskBatchProgression(int index, int count);
  void dispatchTaskProgressValue(int percent);
  void dispatchTaskFileCreated(const File& file);
  void dispatchTaskError(const std::string& message);
  // The error pair of a problem that does not stop the run: the controller
  // error, then the task error, with the same message.
  void dispatchError(const std::string& message);

  // The engine's search paths without repeats, in the engine's order; the
  // engine is asked while the cached list is empty.
  std::vector<std::string> getSearchPaths();
  // The name itself when a file of that name exists or none is found, else
  // the first search path holding it joined with "/". Where a file was found
  // is remembered per name for the rest of the run; a name not found is
  // looked up again next time (the run may make the file meanwhile).
  std::string locateFileResource(const std::string& name);
  // Whether a file exists under the name or below one of the search paths,
  // asked of the file system every time.
  bool canLocateFileResource(const std::string& name);
  // canLocateFileResource, and when the file cannot be located the error
  // pair "File does not exist: " + name (the run goes on).
  bool canLocateOrReport(const std::string& name);

  // The engine's search paths, asked one by one until the first empty
  // answer (at most 255), in the engine's order, repeats kept.
  static std::vector<std::string> queryEngineSearchPaths(PdflibWrapper& wrapper);
  // The paths with repeats removed, each kept at its first place.
  static std::vector<std::string> withoutRepeats(const std::vector<std::string>& paths);

  PdflibWrapper& pdflibWrapper() const { return *pdflibWrapper_; }
  // The historical short name of pdflibWrapper(), used by the colour values.
  PdflibWrapper& wrapper() const { return *pdflibWrapper_; }
  DictData& dictData() { return dictData_; }
  const DictData& dictData() const { return dictData_; }
  const Pdflib& root() const { return *root_; }
  PlayerTokenFactory& tokenFactory() { return tokenFactory_; }
  const std::vector<File>& createdFiles() const { return createdFiles_; }
  std::vector<File>& createdFiles() { return createdFiles_; }

  // Nesting depth of open stroke and fill drawing contexts.
  int graphicsDepth = 0;
  // Whether the page begun last asked for "topdown=true".
  bool topdown = true;
  // The "inmemory=" value with which placed PDF files are opened.
  bool inmemory = false;

 private:
  template <class Listener, class Call>
  void dispatch(std::vector<Listener*>& listeners, Call call);

  std::shared_ptr<const Pdflib> root_;
  PdflibWrapper* pdflibWrapper_;
  DictData dictData_;
  std::vector<IControllerListener*> controllerListeners_;
  std::vector<IAbortStatus*> abortProviders_;
  std::vector<ITaskListener*> taskListeners_;
  std::vector<File> createdFiles_;
  PlayerTokenFactory tokenFactory_{*this};
  std::vector<std::string> searchPaths_;
  std::map<std::string, std::string> locatedFiles_;
};
