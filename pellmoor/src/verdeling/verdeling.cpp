/*
 * Reads a distribution list from a spreadsheet, turns its rows into PDF stack documents and plays
 * these in one script. read() cleans and validates the first sheet and hands it to _doProcess(),
 * which resets the document lists and branches on the production kind; the digital branch adds its
 * stacks through addDocument(). write() plays what documents_ and extraDocuments_ hold, so read()
 * comes first, and changeFileSorting() belongs between the two because it renames documents still
 * to be written. Sources that cannot be used are remembered in missingSources_, and stacks needing
 * them are left out. Problems with the list are collected as text in messages.
 */
#include "pellmoor/verdeling.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "pellmoor/stack_document.h"
#include "pellmoor/stack_listeners.h"
#include "pellmoor/verdeling_files.h"
#include "pellmoor/verdeling_keys.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/int_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/utf16.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/verdeling_extension.h"
#include "verdeling_annotations.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMm10 = 28.34645669291339;

// Compares whole path parts, so root /data/job holds /data/job/out and /data/job itself, but not
// /data/job2. weakly_canonical also resolves a folder that does not exist yet. An error answers
// false, which keeps the removal of earlier output from running. An empty root is refused because
// it has no parts to differ and would match every folder.
bool isInside(const fs::path& folder, const fs::path& root) {
  std::error_code error;
  const fs::path canonicalRoot = fs::weakly_canonical(root, error);
  if (error || root.empty()) return false;
  const fs::path canonicalFolder = fs::weakly_canonical(folder, error);
  if (error) return false;
  // With both ends given, a root that is longer than the folder stops at the folder's end and does
  // not match.
  const auto [rootEnd, folderEnd] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(),
                                                  canonicalFolder.begin(), canonicalFolder.end());
  // A root given with a trailing separator ends in an empty part.
  return rootEnd == canonicalRoot.end() ||
         (std::next(rootEnd) == canonicalRoot.end() && rootEnd->empty());
}

}  // namespace

Verdeling::Verdeling(PdflibWrapper& pdflibWrapper, fs::path file,
                     const PellmoorWorkerParameters& parameters, Vergaren& vergaren,
                     RunOutputs& runOutputs)
    : pdflibWrapper_(pdflibWrapper),
      file_(std::move(file)),
      parameters_(parameters),
      vergaren_(vergaren),
      runOutputs_(runOutputs) {}

Verdeling::~Verdeling() = default;

Verdeling& Verdeling::read() {
  Spreadsheet spreadsheet(file_);
  spreadsheet.readSync();
  Sheet sheet = spreadsheet.getFirstSheet();
  // Joining with tabs lets one search cover the row, while a marker split over two cells, "@me"
  // and "ta+", still does not match.
  sheet.doRemoveRowsWhere([](const Sheet::Row& row) {
    std::string joined;
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (column > 0) joined += '\t';
      joined += row[column];
    }
    return joined.find("@meta+") != std::string::npos;
  });
  VerdelingExtension::doValidateVerdeling(
      sheet, [this](const std::string& line) { messages.push_back(line); });
  // A path row without a header row names no print files: the validation has
  // said so, and there is nothing to process.
  const bool endsBeforeHeader =
      sheet.getRowCount() == VerdelingExtension::findFirstDataRowIndex(sheet) - 1 &&
      VerdelingExtension::findPathAnnotationColumnIndex(sheet) >= 0;
  // If the first data row has index 2, a sheet with one row ends before its header row 1 and stops
  // here; documents_ is then not touched.
  if (endsBeforeHeader) return *this;
  // Collects the names that leftOutForMissingSource() adds during processing, for one message at
  // the end. Clearing first keeps the names of an earlier read() out of it.
  leftOut_.clear();
  _doProcess(sheet);
  if (!leftOut_.empty()) {
    std::string names;
    for (const std::string& name : leftOut_) names += (names.empty() ? "" : ", ") + name;
    addError(
        "niet geschreven, want er zouden pagina's van ontbrekende of onleesbare "
        "bronbestanden aan ontbreken: " +
            names,
        "not written, as they would lack the pages of missing or unreadable source "
        "files: " +
            names);
  }
  return *this;
}

// Can run twice for one list: the digital branch calls it again with the optimized sheet. The
// annotations are therefore looked up anew for the sheet at hand, as an inserted column moves
// their indexes.
void Verdeling::_doProcess(Sheet& sheet) {
  const Annotations annotations = Annotations::of(sheet);
  vergaren_.readSheet(sheet, annotations.vokIdColumn, annotations.vokLinkColumn,
                      annotations.vokDescriptionColumn);
  sheet.setIndexCallbacks(VerdelingKeys::rowIndexer(annotations.firstColumn),
                          VerdelingKeys::columnIndexer(annotations.firstColumn));
  outputDirectory_ =
      VerdelingFiles::absolutePath(File(file_.string()), VerdelingExtension::getOutput(sheet));
  // In the nested run documents_ may still hold the top sheet of the general package, which has
  // been played by then; clearing keeps it from being written again. missingSources_ and
  // mediaInfoCache_ are kept on purpose, since the nested run relies on what the first one found.
  documents_.clear();
  extraDocuments_.clear();
  documentRows_.clear();

  // A mistyped "@path+" must not make the job delete files outside the project.
  if (outputInsideProject()) {
    runOutputs_.removePreviousOutput(outputDirectory_, parameters_.dryRunPicklists);
  } else if (!reportedOutsideProject_) {
    // The flag outlives one run of _doProcess(), so the nested run does not repeat the message.
    // Processing goes on; only the removal is skipped.
    reportedOutsideProject_ = true;
    const std::string folder = DirectoryExtension::resolvedPath(*outputDirectory_);
    addError("uitvoermap " + folder + " ligt buiten de projectmap " +
                 parameters_.projectRoot.string() + "; eerdere stacks daar worden niet verwijderd",
             "output folder " + folder + " lies outside the project folder " +
                 parameters_.projectRoot.string() + "; earlier stacks there are not removed");
  }

  // A list with an unknown production kind is handled as a digital one.
  switch (annotations.production) {
    case MediaProduction::offset:
    case MediaProduction::grootformaat:
      _createDocumentPrintMasters(sheet, annotations);
      break;
    case MediaProduction::digitaal:
    case MediaProduction::unknown:
      _createDocumentDigitaal(sheet, annotations);
      break;
  }

  VerdelingKeys::attachCustomerRecords(sheet, annotations.vokIdColumn, annotations.vokLinkColumn,
                                       parameters_, vergaren_, messages);
}

bool Verdeling::outputInsideProject() const {
  return outputDirectory_ && isInside(outputDirectory_->path(), parameters_.projectRoot);
}

// Makes the page facts of a source available before stacks are composed from it. The path is noted
// before the early return, because write() needs each spelling under which a source was named,
// also when the cache already knows the file.
void Verdeling::registerSourceFile(const Sheet& sheet, int column, const File& file) {
  composedSourcePaths_.insert(file.path());
  if (mediaInfoCache_.find(file)) return;
  const std::string path = FileExtension::resolvedPath(file);
  const std::string where = " (" + columnText(sheet, column) + ")";
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    addError("bronbestand bestaat niet: " + path + where,
             "source file does not exist: " + path + where);
    // The resolved path is what leftOutForMissingSource() looks for. The entry without pages lets
    // the cache lookup above succeed next time, so a source used in ten columns is reported once.
    missingSources_.insert(path);
    mediaInfoCache_.put(file, PdfMediaInfo({}, {}, 0));
    return;
  }
  // A damaged file must not end the processing of the whole list: it is reported and then treated
  // like a missing one.
  try {
    mediaInfoCache_.registerSourceFile(pdflibWrapper_, file);
  } catch (const std::exception& failure) {
    addError("bronbestand is niet te lezen: " + path + where + ": " + failure.what(),
             "source file cannot be read: " + path + where + ": " + failure.what());
    missingSources_.insert(path);
    mediaInfoCache_.put(file, PdfMediaInfo({}, {}, 0));
  }
}

// Tells the caller to skip a stack when at least one of its sources is in missingSources_, and
// notes it for the message in read(). Both sides are compared as resolved paths, so another
// spelling of the same path is found too.
bool Verdeling::leftOutForMissingSource(const File& target, const std::vector<File>& sources) {
  if (missingSources_.empty()) return false;
  const bool incomplete = std::any_of(sources.begin(), sources.end(), [&](const File& source) {
    return missingSources_.contains(FileExtension::resolvedPath(source));
  });
  if (!incomplete) return false;
  leftOut_.push_back(FileExtension::getName(target));
  runOutputs_.recordLeftOut(target);
  return true;
}

void Verdeling::addDocument(const std::string& subject, const File& target,
                            const ChunkSequence& chunks, const nlohmann::ordered_json& metadata,
                            int row) {
  const std::string name = FileExtension::getName(target);
  if (chunks.empty()) {
    addWarning(name + " bevat geen pagina's, overgeslagen", name + " has no pages, skipped");
    return;
  }
  // Stricter than createStackDocument(), which throws only when a blank page has no earlier page
  // to take its size from. Checking for any blank page here turns that exception into a message
  // and a skipped stack.
  const bool needsBlankPage =
      std::find(chunks.begin(), chunks.end(), ChunkInfo::zero()) != chunks.end();
  if (needsBlankPage && !mediaInfoCache_.blankPage()) {
    addError(name +
                 " heeft blanco pagina's nodig, maar geen bronbestand van de lijst heeft "
                 "pagina's; overgeslagen",
             name + " needs blank pages, but no source file of the list has pages; skipped");
    return;
  }
  auto document = createStackDocument(subject, target, chunks, metadata, mediaInfoCache_);
  // Replaces the intermediate path that createStackDocument() set under the general temporary
  // folder.
  document->intermediate = intermediateFor(target);
  document->tempdirname = scratchFolder_.path().string();
  // Has to come before the move below, after which document.get() is null. A negative row means
  // that the document belongs to no row of the list.
  if (row >= 0) documentRows_[document.get()] = row;
  documents_.push_back(std::move(document));
}

std::string Verdeling::intermediateFor(const File& target) {
  return scratchFolder_.reserveFile(FileExtension::getName(target)).string();
}

// Does not clear documents_, so a second call would play the same documents again. A dry run still
// builds the controller and fills in its facts, but plays nothing.
void Verdeling::write(bool dryRun) {
  if (documents_.empty() && extraDocuments_.empty()) return;
  TokenList children(documents_.begin(), documents_.end());
  children.insert(children.end(), extraDocuments_.begin(), extraDocuments_.end());
  auto root = std::make_shared<Pdflib>(std::move(children));
  root->comment = "Create stacks";
  root->gridsize = kMm10;

  // Declared before the controller, so both listeners are destroyed after it.
  StackTaskListener taskListener(parameters_);
  StackControllerListener controllerListener(parameters_);
  // Kept outside the try block so that the files created before a failed play can still be
  // recorded below. It stays null when create() itself throws.
  std::unique_ptr<ScriptController> controller;
  try {
    controller = ScriptController::create(pdflibWrapper_, root);
    controller->addTaskListener(taskListener);
    controller->addControllerListener(controllerListener);
    auto& mediaInfos = controller->dictData().mediaInfos;
    for (const auto& [path, info] : mediaInfoCache_.sourceEntries()) mediaInfos.emplace(path, info);
    // The player looks the facts up by the path as the script names it.
    for (const std::string& path : composedSourcePaths_) {
      if (const PdfMediaInfo* info = mediaInfoCache_.find(File(path))) {
        mediaInfos.emplace(path, *info);
      }
    }
    if (!dryRun) controller->doPlay();
  } catch (...) {
    // The failure goes to the send port and write() returns normally, so a caller cannot tell it
    // from success by the call alone.
    SendPortExtension::sendException(parameters_.sendPort, std::current_exception());
  }
  if (controller) {
    for (const File& created : controller->createdFiles()) runOutputs_.recordWritten(created);
  }
}

void Verdeling::changeFileSorting(const std::vector<Filiaal>& order) {
  std::vector<std::string> names;
  names.reserve(order.size());
  for (const Filiaal& filiaal : order) names.push_back(filiaal.name);
  changeFileSorting(names);
}

// Renames the stacks so that their file names sort in the given shop order. With the order B, A,
// the files Stack_A.pdf and Stack_B.pdf become Stack_02_A.pdf and Stack_01_B.pdf. Members change
// only at the very end, so an exception leaves the documents as they were.
void Verdeling::changeFileSorting(const std::vector<std::string>& order) {
  if (!CustomerExtension::groupsPackages(parameters_.customer) || order.empty() ||
      documents_.size() == 1 || !hasShopNumbers_) {
    return;
  }
  std::vector<std::shared_ptr<Document>> remaining = documents_;
  std::vector<std::shared_ptr<Document>> sorted;
  std::map<const Document*, int> sortedRows;
  // One digit more than the count needs: 12 stacks give width 3, so 001 to 012.
  const std::size_t width = intToText(static_cast<std::int64_t>(remaining.size())).size() + 1;
  const std::size_t insertion = _findFilenameSortingInsertionPoint(remaining);

  // Takes its number from the size of sorted, so each result must be appended before the next
  // call. The copy is a new object, hence its row is stored again under the new pointer.
  const auto renamed = [&](const Document& document) {
    const std::string folder = StringExtension::beforeLast(document.filename, "/");
    const std::string name = StringExtension::afterLast(document.filename, "/");
    std::string number = intToText(static_cast<std::int64_t>(sorted.size() + 1));
    number.insert(0, width > number.size() ? width - number.size() : 0, '0');
    const std::u16string characters = toUtf16(name);
    const std::size_t cut = std::min(insertion, characters.size());
    const std::string newName =
        fromUtf16(characters.substr(0, cut)) + number + "_" + fromUtf16(characters.substr(cut));
    auto copy = document.copyWith(StringExtension::replaceAll(folder + "/" + newName, "//", "/"));
    if (const auto row = documentRows_.find(&document); row != documentRows_.end()) {
      sortedRows[copy.get()] = row->second;
    }
    return copy;
  };

  // A shop without a stack uses up no number, and a shop named twice in the order finds nothing
  // the second time because its stack has left remaining.
  for (const std::string& shop : order) {
    std::vector<std::size_t> owned;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
      if (remaining[i]->subject == shop) owned.push_back(i);
    }
    if (owned.empty()) continue;
    // The order names shops, not stacks, so it cannot say which of two stacks comes first.
    if (owned.size() > 1) {
      std::string stacks;
      for (const std::size_t i : owned) {
        if (!stacks.empty()) stacks += ", ";
        const auto row = documentRows_.find(remaining[i].get());
        if (row != documentRows_.end()) {
          stacks += parameters_.pellmoorText->choose("rij ", "row ") +
                    intToText(listRow(row->second)) + " ";
        }
        stacks += StringExtension::afterLast(remaining[i]->filename, "/");
      }
      const std::string named = shop.empty() ? "\"\"" : shop;
      throw std::runtime_error(listName() + ": Error: " +
                               parameters_.pellmoorText->choose(
                                   "filiaal " + named + " heeft meer dan één stack (" + stacks +
                                       "); de stacks zijn niet in picklijstvolgorde te nummeren",
                                   "shop " + named + " owns more than one stack (" + stacks +
                                       "); the stacks cannot be numbered in pick-list order"));
    }
    sorted.push_back(renamed(*remaining[owned.front()]));
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(owned.front()));
  }
  // Stacks of shops outside the order follow in their old sequence with the next numbers.
  for (const auto& document : remaining) sorted.push_back(renamed(*document));
  documents_ = std::move(sorted);
  // The old keys point to documents that documents_ has just let go, so the map is replaced
  // together with it.
  documentRows_ = std::move(sortedRows);
}

// Length in UTF-16 units of the start that all names share. For Kaart_01, Kaart_02 and Kaart_1x it
// falls from 8 to 7 and then to 6, so the number goes in after "Kaart_".
std::size_t Verdeling::_findFilenameSortingInsertionPoint(
    const std::vector<std::shared_ptr<Document>>& documents) {
  if (documents.empty()) return 0;
  const std::u16string first =
      toUtf16(StringExtension::afterLast(documents.front()->filename, "/"));
  std::size_t shared = first.size();
  for (const auto& document : documents) {
    const std::u16string name = toUtf16(StringExtension::afterLast(document->filename, "/"));
    // Must precede the comparison, which reads as many units from name as from first.
    shared = std::min(shared, name.size());
    const auto [end, ignored] = std::mismatch(first.begin(), first.begin() + shared, name.begin());
    shared = static_cast<std::size_t>(end - first.begin());
  }
  // Names that part within a surrogate pair share no half of it.
  if (shared > 0 && shared < first.size() && first[shared] >= 0xDC00 && first[shared] <= 0xDFFF) {
    --shared;
  }
  return shared;
}

void Verdeling::addError(const std::string& dutch, const std::string& english) {
  messages.push_back(listName() +
                     ": Error: " + (parameters_.pellmoorText->isDutch() ? dutch : english));
}

void Verdeling::addWarning(const std::string& dutch, const std::string& english) {
  messages.push_back(listName() +
                     ": Warning: " + (parameters_.pellmoorText->isDutch() ? dutch : english));
}

std::string Verdeling::listName() const {
  return file_.filename().string();
}

// Translates a row of the sheet being processed to the row in the user's list. With a row inserted
// at 2, row 5 becomes 4, while rows 1 and 2 stay. A negative insertedRow means no shift.
int Verdeling::listRow(int row) const {
  return origin_.insertedRow >= 0 && row > origin_.insertedRow ? row - 1 : row;
}

int Verdeling::listColumn(int column) const {
  return origin_.insertedColumn >= 0 && column > origin_.insertedColumn ? column - 1 : column;
}

// The letter is that of the user's list, but the header is read with the unshifted index, because
// sheet may be the optimized one.
std::string Verdeling::columnText(const Sheet& sheet, int column) const {
  return parameters_.pellmoorText->choose("kolom ", "column ") +
         IntExtension::toColumnName(listColumn(column)) + " \"" + sheet.getCell(1, column) + "\"";
}
