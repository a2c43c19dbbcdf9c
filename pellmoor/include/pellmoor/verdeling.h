#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pellmoor/chunk_info.h"
#include "pellmoor/filiaal.h"
#include "pellmoor/media_info_cache.h"
#include "pellmoor/pellmoor_worker_parameters.h"
#include "pellmoor/run_outputs.h"
#include "pellmoor/run_scratch_folder.h"
#include "pellmoor/vergaren.h"
#include "pkg_core/file_values.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_pdflib/pdf_media_info.h"
#include "pkg_pdflib_tokens/structure_tokens.h"
#include "pkg_spreadsheet/sheet.h"

class PdflibWrapper;

// One distribution list during one pass of the job. `read` reads and
// validates the list, registers its shops with the list's gathering, removes
// earlier outputs from its output folder (once per run, see RunOutputs) and
// builds the document scripts of its production route: a stack per shop row
// for digital printing (with a general package where shops share a
// distribution), a print master per print file and an overview for offset and
// large-format printing. `write` hands the scripts to the player.
//
// Everything happens on the calling thread. Player output and failures reach
// the operator through the runner port of the parameters (`sendPort`): the
// created-file lines and the secondary progress through the job's listeners,
// a failing play through `sendException`. Notices that do not stop the list
// are collected in `messages`; the job posts them after the first pass.
// The intermediate files of the players lie in a private scratch folder of
// this object, removed when it ends.
class Verdeling {
 public:
  // The engine, parameters, gathering and run record are borrowed and must
  // outlive the object.
  Verdeling(PdflibWrapper& pdflibWrapper, std::filesystem::path file,
            const PellmoorWorkerParameters& parameters, Vergaren& vergaren, RunOutputs& runOutputs);
  ~Verdeling();
  Verdeling(const Verdeling&) = delete;
  Verdeling& operator=(const Verdeling&) = delete;

  // Reads, validates and processes the list. Throws what the spreadsheet
  // reader throws for an unreadable list, and NoPathAnnotationException or
  // NoFileAnnotationException for a list without those annotations; other
  // problems of the list become lines of `messages`. A general package's top
  // sheet is written here at once, in a dry run too. A stack, print master
  // or overview that would lack the pages of a missing or unreadable source
  // file gets no document: one error line names those outputs, and the run
  // record keeps them (RunOutputs::leftOut).
  Verdeling& read();

  // Second pass, before `write`: for customers that group their packages,
  // inserts a sequence number into the stacks' names so that they follow the
  // pick-list order (shop numbers in that order). The stacks of a list
  // without shop numbers keep their names. Throws std::runtime_error naming
  // the list, the rows and the shop when a shop owns two stacks.
  void changeFileSorting(const std::vector<std::string>& order);
  void changeFileSorting(const std::vector<Filiaal>& order);

  // Hands the documents to a new player controller with the job's listeners
  // and the media facts of the sources; plays them unless `dryRun`. A failure
  // is posted with `sendException` and `write` returns normally; playing
  // stops at the first failing document.
  void write(bool dryRun);

  const std::filesystem::path& file() const { return file_; }
  // Stacks, print masters and a general package's top sheet, in creation order.
  const std::vector<std::shared_ptr<Document>>& documents() const { return documents_; }
  // The overview of an offset or large-format list.
  const std::vector<std::shared_ptr<Document>>& extraDocuments() const { return extraDocuments_; }
  const std::optional<Directory>& outputDirectory() const { return outputDirectory_; }
  const MediaInfoCache& mediaInfoCache() const { return mediaInfoCache_; }

  // Notices for the operator; those holding "error:" in any letter case are
  // errors, the others warnings.
  std::vector<std::string> messages;

 private:
  struct Annotations;
  // Where the rows and columns of the sheet being processed stand in the
  // list itself: the optimised sheet of a general package has a column and
  // possibly a row more.
  struct SheetOrigin {
    int insertedColumn = -1;
    int insertedRow = -1;
  };

  void _doProcess(Sheet& sheet);
  void _createDocumentDigitaal(Sheet& sheet, const Annotations& annotations);
  void _createDocumentPrintMasters(const Sheet& sheet, const Annotations& annotations);
  void _createOverview(const Sheet& sheet, const Annotations& annotations,
                       const std::vector<File>& files);
  std::optional<Sheet> _getOptimizedSheetV2(const Sheet& sheet);
  std::shared_ptr<Document> _createTopvel(const File& file, MediaSides sides,
                                          const PdfMediaInfo& reference, const std::string& markup);
  // The number of characters all the documents' file names start with in
  // common, counted as the system counts text (never half a character).
  static std::size_t _findFilenameSortingInsertionPoint(
      const std::vector<std::shared_ptr<Document>>& documents);

  bool outputInsideProject() const;
  // Registers the file's media facts once; a missing or unreadable file is
  // reported and remembered with no pages.
  void registerSourceFile(const Sheet& sheet, int column, const File& file);
  // Whether an output made of `sources` would lack the pages of a missing
  // or unreadable one; such an output is recorded as left out.
  bool leftOutForMissingSource(const File& target, const std::vector<File>& sources);
  void addDocument(const std::string& subject, const File& target, const ChunkSequence& chunks,
                   const nlohmann::ordered_json& metadata, int row);
  std::string intermediateFor(const File& target);
  // A line of `messages` for the operator: the list's name, "Error: " or
  // "Warning: " and the text in the run's language.
  void addError(const std::string& dutch, const std::string& english);
  void addWarning(const std::string& dutch, const std::string& english);
  std::string listName() const;
  // The row and column numbers of the list, as its validation counts them.
  int listRow(int row) const;
  int listColumn(int column) const;
  std::string columnText(const Sheet& sheet, int column) const;

  PdflibWrapper& pdflibWrapper_;
  std::filesystem::path file_;
  const PellmoorWorkerParameters& parameters_;
  Vergaren& vergaren_;
  RunOutputs& runOutputs_;
  RunScratchFolder scratchFolder_;
  std::vector<std::shared_ptr<Document>> documents_;
  std::vector<std::shared_ptr<Document>> extraDocuments_;
  MediaInfoCache mediaInfoCache_;
  std::optional<Directory> outputDirectory_;
  SheetOrigin origin_;
  // The source paths as the scripts name them, for the player's media facts.
  std::set<std::string> composedSourcePaths_;
  // The list row each stack was made of.
  std::map<const Document*, int> documentRows_;
  bool reportedOutsideProject_ = false;
  // Whether the stacks carry shop numbers to be put in pick-list order by.
  bool hasShopNumbers_ = true;
  // The resolved paths of the source files that are missing or unreadable.
  std::set<std::string> missingSources_;
  // The names of the outputs not written for want of such a file.
  std::vector<std::string> leftOut_;
};
