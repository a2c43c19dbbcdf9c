// The stacks of a digitally printed distribution list, and the general
// package made of the largest group of shops with equal distributions.

#include <map>

#include "pellmoor/page_sequences.h"
#include "pellmoor/stack_document.h"
#include "pellmoor/verdeling.h"
#include "pellmoor/verdeling_files.h"
#include "pellmoor/verdeling_keys.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_core_ui/kiv_file_replace.h"
#include "pkg_pdflib_templates/kiv_topvel_template.h"
#include "pkg_spreadsheet/verdeling_extension.h"
#include "verdeling_annotations.h"

namespace fs = std::filesystem;

namespace {

// Serves both as the description in the inserted row and as the mark in the @optimized cells of
// the shops sharing the package.
constexpr const char* kGeneralPackage = "Algemeen pakket";
// Row 1 holds the column headers. The row of the general package is inserted at this index too.
constexpr int kFirstDataRow = 2;
constexpr fs::perms kFilePermissions =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

bool isHeader(const Sheet& sheet, int column, const char* annotation) {
  return StringExtension::compareToIgnoreCase(sheet.getCell(1, column), annotation) == 0;
}

// Tells an empty row, which is skipped silently, from one that has data but lacks a stack name,
// which is reported.
bool rowIsBlank(const Sheet& sheet, int row) {
  for (const std::string& cell : sheet.getRow(row)) {
    if (StringExtension::isNotBlank(cell)) return false;
  }
  return true;
}

// Parts 5, 3 and 2 of the project folder's path counted from its end (the
// project folder's own name is part 1); a shorter path gives the parts it has.
std::vector<std::string> folderWords(const fs::path& projectRoot) {
  std::vector<std::string> parts;
  for (const auto& part : projectRoot) {
    // The root "/" and the empty part after a trailing slash are dropped, as they would shift the
    // count. For /a/b/c/d/e/f the words are b, d and e.
    const std::string text = part.string();
    if (!text.empty() && text != "/") parts.push_back(text);
  }
  std::vector<std::string> words;
  for (const std::size_t fromEnd : {5U, 3U, 2U}) {
    if (fromEnd <= parts.size()) words.push_back(parts[parts.size() - fromEnd]);
  }
  return words;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace

// Works in two rounds when shops share a distribution. The first round gets an optimized sheet,
// runs _doProcess() on it and returns; the nested round finds the @optimized column there, gets no
// further sheet and builds the stacks below. Otherwise the stacks are built at once from the sheet
// given.
void Verdeling::_createDocumentDigitaal(Sheet& sheet, const Annotations& annotations) {
  if (std::optional<Sheet> optimized = _getOptimizedSheetV2(sheet)) {
    // A list named lijst.xlsx is saved as lijst_optimized.tsv. The nested run uses the sheet in
    // memory, not this file.
    const fs::path saved = vergaren_.folder() / (file_.stem().string() + "_optimized.tsv");
    fs::create_directories(saved.parent_path());
    kivReplaceFileContent(saved, optimized->toString(), kFilePermissions);
    _doProcess(*optimized);
    // The offsets serve the messages of the nested run. Once it is done, rows and columns are
    // those of the user's list again.
    origin_ = {};
    return;
  }

  const int first = annotations.firstColumn;
  const int vokId = annotations.vokIdColumn;
  // Kept as a member because changeFileSorting() tests it later: without shop numbers the stacks
  // cannot be matched to the shop order.
  hasShopNumbers_ = vokId >= 0;
  if (!hasShopNumbers_ && CustomerExtension::groupsPackages(parameters_.customer)) {
    addWarning(
        "de lijst heeft geen @vokId kolom, dus de stacks worden niet in picklijstvolgorde "
        "genummerd",
        "the list has no @vokId column, so its stacks are not numbered in pick-list order");
  }
  const int optimizedColumn = annotations.optimizedColumn;
  const std::vector<int> fileColumns = VerdelingExtension::findFileColumnIndexes(sheet);
  const std::vector<std::string> extra = VerdelingExtension::getExtraMetadata(sheet);
  const std::string outputText = VerdelingFiles::outputText(annotations.pathAnnotation);
  const std::vector<VerdelingFiles::ContentColumn> columns =
      VerdelingFiles::contentColumns(sheet, File(file_.string()), first);
  PageSequences sequences(mediaInfoCache_, messages, parameters_.pellmoorText);
  std::map<std::string, int> stackRows;

  for (int row = kFirstDataRow; row < sheet.getRowCount(); ++row) {
    const std::string key = sheet.getCell(row, first);
    // A key starting with "@" marks an annotation row, not a stack.
    if (key.starts_with("@")) continue;
    const std::string shop = vokId >= 0 ? sheet.getCell(row, vokId) : std::string();
    if (StringExtension::isBlank(key)) {
      if (!rowIsBlank(sheet, row)) {
        addError("rij " + intToText(listRow(row)) + " (filiaal " + shop +
                     ") heeft geen stacknaam en krijgt geen stack",
                 "row " + intToText(listRow(row)) + " (shop " + shop +
                     ") has no stack name and gets no stack");
      }
      continue;
    }

    if (optimizedColumn >= 0) {
      const std::string mark = sheet.getCell(row, optimizedColumn);
      // A marked row belongs to a shop that gets the general package: it yields a picking record
      // but no stack of its own. The inserted package row has an empty mark, so it passes on and
      // makes the stack. A shop whose amounts add up to 0 gets no record.
      if (!mark.empty()) {
        std::int64_t total = 0;
        for (const int column : fileColumns) {
          total += StringExtension::toInt(sheet.getCell(row, column));
        }
        if (total >= 1) vergaren_.addVergaarInfo(shop, {outputText, key, mark, "", extra});
        continue;
      }
    }

    // Two rows with one stack name would write one file twice.
    if (const auto [earlier, added] = stackRows.try_emplace(key, row); !added) {
      // The first row keeps the name. try_emplace leaves its entry as it was, which lets the
      // message point to that row.
      addError("rij " + intToText(listRow(row)) + " (filiaal " + shop + "): stacknaam " + key +
                   " staat ook in rij " + intToText(listRow(earlier->second)) +
                   "; deze rij krijgt geen stack",
               "row " + intToText(listRow(row)) + " (shop " + shop + "): stack name " + key +
                   " is also used by row " + intToText(listRow(earlier->second)) +
                   "; this row gets no stack");
      continue;
    }

    const File target = FileExtension::withParent(File(key), *outputDirectory_);
    // Sources are registered while the content is read, before the page sequences below are built
    // from the same cache.
    const auto content = VerdelingFiles::stackContent(
        sheet, columns, row,
        [&](const File& file, int column) { registerSourceFile(sheet, column, file); });
    if (content.onlyTopvel) {
      messages.push_back(FileExtension::getName(target) +
                         parameters_.pellmoorText->choose(" bevat alleen een topvel, overgeslagen",
                                                          " contains only a topvel, skipped"));
      continue;
    }
    const ChunkSequence chunks =
        sequences._createChunkedInfo(annotations.sides, annotations.production, content.files);
    if (!shop.empty() && !chunks.empty()) {
      vergaren_.addVergaarInfo(shop, {outputText, key, "Filiaal specifiek", "", extra});
    }
    // The pick lists and the carrier's list still follow the distribution;
    // only the incomplete stack is not written.
    std::vector<File> sources;
    for (const FileInfo& info : content.files) sources.push_back(info.file);
    if (leftOutForMissingSource(target, sources)) continue;
    addDocument(shop, target, chunks, stackMetadata(sheet, row), row);
  }
}

// Finds the largest group of shops with equal distributions and returns a copy of the sheet with a
// row for their general package, or nothing when the sheet is to be processed as it is. It does
// more than compute: it sets origin_, registers sources and may write the package's top sheet to
// disk.
std::optional<Sheet> Verdeling::_getOptimizedSheetV2(const Sheet& sheet) {
  // Ends the recursion: the sheet made here has this column, so the nested run stops at this test.
  if (VerdelingExtension::findOptimizedAnnotationColumnIndex(sheet) >= 0) return std::nullopt;
  const int first = VerdelingExtension::findFirstColumnIndex(sheet);
  const int vokId = VerdelingExtension::findVokIdAnnotationColumnIndex(sheet);
  const int description = VerdelingExtension::findVokDescriptionAnnotationColumnIndex(sheet);
  const int topvel = VerdelingExtension::findTopvelAnnotationColumnIndex(sheet);
  if (vokId < 0 || description < 0) return std::nullopt;

  // Rows with equal cells right of the stack names (and of a "@topvel"
  // column standing right next to them) share a distribution.
  const int keyStart = first + (isHeader(sheet, first + 1, "@topvel") ? 2 : 1);
  // The rows are indexes in the original sheet, before a row is inserted.
  struct Group {
    std::vector<std::string> cells;
    std::vector<int> rows;
  };
  std::vector<Group> groups;
  std::map<std::vector<std::string>, std::size_t> groupOf;
  for (int row = kFirstDataRow; row < sheet.getRowCount(); ++row) {
    if (sheet.getCell(row, first).starts_with("@")) continue;
    const Sheet::Row cells = sheet.getRow(row);
    // The min keeps a row shorter than keyStart from being read past its end; its key is then
    // empty.
    std::vector<std::string> key(cells.begin() + std::min<std::size_t>(keyStart, cells.size()),
                                 cells.end());
    // groups.size() is the index a new group will get, and it is stored only if the key is new.
    // The map copies the key, so it can still be moved into the group.
    const auto [found, added] = groupOf.try_emplace(key, groups.size());
    if (added) groups.push_back({std::move(key), {}});
    groups[found->second].rows.push_back(row);
  }
  const Group* chosen = nullptr;
  for (const Group& group : groups) {
    // On a tie the group that comes first in the list stays chosen.
    if (!chosen || group.rows.size() > chosen->rows.size()) chosen = &group;
  }
  if (!chosen || chosen->rows.size() < 2) return std::nullopt;

  const std::string none = "; er wordt geen Algemeen pakket gemaakt";
  const std::string noneEn = "; no Algemeen pakket is made";
  if (topvel < 0) {
    addWarning("filialen delen een verdeling, maar de lijst heeft geen @topvel kolom" + none,
               "shops share a distribution, but the list has no @topvel column" + noneEn);
    return std::nullopt;
  }
  // The general package's top sheet takes the size of the first data row's.
  const File reference =
      VerdelingFiles::sourceFile(sheet, File(file_.string()), kFirstDataRow, topvel);
  std::optional<PdfMediaInfo> referenceInfo;
  if (StringExtension::isNotBlank(sheet.getCell(kFirstDataRow, topvel))) {
    try {
      PdfMediaInfo info =
          PdfMediaInfo::fromFile(pdflibWrapper_, FileExtension::resolvedPath(reference));
      // _createTopvel() takes the first media box and the first trim box, so neither list may be
      // empty.
      if (info.pages > 0 && !info.mediaBoxes.empty() && !info.trimBoxes.empty()) {
        referenceInfo = std::move(info);
      }
    } catch (const std::exception&) {
      // Reported below like a missing top sheet.
    }
  }
  if (!referenceInfo) {
    const std::string row = intToText(kFirstDataRow);
    const std::string named = sheet.getCell(kFirstDataRow, topvel);
    addWarning("rij " + row + " noemt geen bruikbaar topvel (\"" + named +
                   "\") voor de maat van het topvel van het Algemeen pakket" + none,
               "row " + row + " names no usable top sheet (\"" + named +
                   "\") for the size of the Algemeen pakket's top sheet" + noneEn);
    return std::nullopt;
  }

  Sheet optimized = Sheet::fromCells(sheet.data());
  // The stack names move one column to the right: with first 3, @optimized takes column 3 and the
  // names column 4. Columns left of them stay, hence the different shifts below.
  optimized.doInsertColumnAt(first);
  optimized.setCell(1, first, "@optimized");
  optimized.setIndexCallbacks(VerdelingKeys::rowIndexer(first + 1),
                              VerdelingKeys::columnIndexer(first + 1));
  const int newFirst = first + 1;
  const int newDescription = description < first ? description : description + 1;
  const int newTopvel = topvel + 1;
  const int members = static_cast<int>(chosen->rows.size());
  const std::string count = intToText(members);
  const int firstMember = chosen->rows.front();

  const std::string memberKey = sheet.getCell(firstMember, first);
  const std::string memberId = sheet.getCell(firstMember, vokId);
  // The part of the member's stack name before its shop id becomes the prefix. Actie_0123_A5.pdf
  // with id 0123 and 12 members gives "Actie_Algemeen_pakket_12x printen.pdf". When the id is not
  // found, the whole name is the prefix.
  const std::size_t idAt = memberKey.find(memberId);
  const std::string prefix = idAt == std::string::npos ? memberKey : memberKey.substr(0, idAt);

  // All data rows move down by one, so from here on an original row is read and written at row +
  // 1.
  optimized.doInsertRowAt(kFirstDataRow, Sheet::Row(optimized.getColumnCount(), ""));
  for (std::size_t i = 0; i < chosen->cells.size(); ++i) {
    // The cells were cut off at keyStart in the original sheet, and the new column adds one. The
    // description, name and top sheet are set afterwards so that they replace copied values.
    optimized.setCell(kFirstDataRow, keyStart + 1 + static_cast<int>(i), chosen->cells[i]);
  }
  optimized.setCell(kFirstDataRow, newDescription, kGeneralPackage);
  optimized.setCell(kFirstDataRow, newFirst, prefix + "Algemeen_pakket_" + count + "x printen.pdf");
  optimized.setCell(kFirstDataRow, newTopvel, "TOPVEL_Algemeen_pakket_" + count + "x printen.pdf");
  for (const int row : chosen->rows) optimized.setCell(row + 1, first, kGeneralPackage);
  // Must be set before sources are registered below, because the messages about them name columns
  // of the user's list.
  origin_ = {first, kFirstDataRow};

  // The sheets of one general package: every print file the members receive
  // (only the fronts of double-sided pages).
  const MediaSides sides = VerdelingExtension::getMediaSides(sheet);
  // Each file adds its amount times its sheets. On a double-sided list, 2 copies of a 4-page file
  // and 1 of a 2-page file give 2 * 2 + 1 * 1 = 5.
  std::int64_t sheets = 0;
  bool sourceMissing = false;
  for (int column = newFirst + 1; column < optimized.getColumnCount(); ++column) {
    if (isHeader(optimized, column, "@topvel") || isHeader(optimized, column, "@merge")) continue;
    // All members have the same amounts, so the first one speaks for the group. An unused column
    // is skipped before its file is looked up, and so cannot cause an error.
    const std::int64_t amount = StringExtension::toInt(optimized.getCell(firstMember + 1, column));
    if (amount == 0) continue;
    const File source =
        VerdelingFiles::sourceFile(optimized, File(file_.string()), kFirstDataRow, column);
    // Has to run before the next two statements, which read the results it stores in
    // missingSources_ and the cache.
    registerSourceFile(optimized, column, source);
    sourceMissing = sourceMissing || missingSources_.contains(FileExtension::resolvedPath(source));
    int pages = mediaInfoCache_.pageCount(source);
    if (sides == MediaSides::dzab) pages /= 2;
    sheets += amount * pages;
  }
  // The name must equal the one put in the @topvel cell above, or the general package's stack
  // would look for another file.
  const File topvelFile = FileExtension::withParent(
      File("TOPVEL_Algemeen_pakket_" + count + "x printen.pdf"), FileExtension::parent(reference));

  if (sourceMissing) {
    // The top sheet would count pages that are not there. It counts as
    // missing itself, so the general package's stack, which lacks those
    // pages anyway, is left out with it.
    FileExtension::deleteSyncIfExists(topvelFile);
    missingSources_.insert(FileExtension::resolvedPath(topvelFile));
    // With this entry in the cache, registering the top sheet in the nested run adds no error of
    // its own; the sources behind it have already been reported.
    mediaInfoCache_.put(topvelFile, PdfMediaInfo({}, {}, 0));
  } else if (sheets != 0) {
    const std::string productionWord = VerdelingExtension::getMediaProductionString(optimized);
    const MediaProduction production = VerdelingExtension::getMediaProduction(optimized);
    const std::string route =
        production == MediaProduction::unknown ? productionWord : std::string(production.name());
    std::vector<std::string> facts;
    for (const std::string& fact :
         {VerdelingExtension::getFormaat(sheet), StringExtension::toUpperCase(sides.name()), route,
          count + "x"}) {
      // Blank facts are left out so that no stray commas appear. Values are escaped because a "<"
      // or "&" in them would be read as markup.
      if (StringExtension::isNotBlank(fact)) facts.push_back(StringExtension::htmlEscape(fact));
    }
    std::vector<std::string> words;
    for (const std::string& word : folderWords(parameters_.projectRoot)) {
      words.push_back(StringExtension::htmlEscape(word));
    }
    const std::string markup =
        joined({"<h1>Algemeen pakket</h1>", "<h2> </h2>", "<h3>" + joined(words, ", ") + "</h3>",
                "<p>" + intToText(sheets) + " " + (sheets == 1 ? "kaart" : "kaarten") + "</p>",
                "<dw>" + joined(facts, ", ") + "</dw>", "<dw></dw>",
                "<dw>" +
                    (StringExtension::isNotBlank(productionWord)
                         ? StringExtension::htmlEscape(productionWord)
                         : std::string()) +
                    "</dw>"},
               "\n");
    // _doProcess() emptied documents_ before this round, so the write() below plays only the top
    // sheet.
    documents_.push_back(_createTopvel(topvelFile, sides, *referenceInfo, markup));
  } else {
    messages.push_back(".");
    messages.push_back("WARNING TotaalOplage resolved to zero so no Algemeen pakket is generated");
    messages.push_back(
        "WARNING Is your MediaSides marker correct in the @file+mediasides tag (it is now " +
        std::string(sides.name()) + ")?");
    messages.push_back(".");
    optimized.doRemoveRowAt(kFirstDataRow);
    // Only the row is gone. The @optimized column remains, so insertedColumn keeps its value and
    // listColumn() goes on correcting for it.
    origin_.insertedRow = -1;
  }

  // The top sheet must exist before the stacks that merge it are made.
  if (!documents_.empty()) write(false);
  return optimized;
}

// Builds the document but leaves the playing to the caller. The size comes from the first boxes of
// reference, which the caller has checked to exist.
std::shared_ptr<Document> Verdeling::_createTopvel(const File& file, MediaSides sides,
                                                   const PdfMediaInfo& reference,
                                                   const std::string& markup) {
  // The top sheet is played at once; an earlier one of this run is replaced.
  FileExtension::deleteSyncIfExists(file);
  runOutputs_.removeLeftovers(FileExtension::parent(file).path());
  auto document = KivTopvelTemplate::getDocument(
      file, sides, reference.mediaBoxes.front().toPdfRect(),
      reference.trimBoxes.front().toPdfRect(), markup, File(intermediateFor(file)));
  document->tempdirname = scratchFolder_.path().string();
  return document;
}
