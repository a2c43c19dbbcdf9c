// The print masters of an offset or large-format distribution list, one per
// print file, and the list's overview with an A4 page per print file.

#include <algorithm>
#include <system_error>

#include "pellmoor/page_sequences.h"
#include "pellmoor/verdeling.h"
#include "pellmoor/verdeling_files.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib_tokens/placed_content_tokens.h"
#include "pkg_pdflib_tokens/resource_tokens.h"
#include "pkg_pdflib_tokens/text_tokens.h"
#include "pkg_spreadsheet/verdeling_extension.h"
#include "verdeling_annotations.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFirstDataRow = 2;
// Sizes are in PDF points, 72 to 25.4 mm, so 10 mm is 28.35. It is the page margin: the frame
// width of 190 mm is the 210 mm of A4 less 10 mm on both sides.
constexpr double kMm10 = 28.34645669291339;
constexpr double kA4Width = 595.2755905511812;
constexpr double kA4Height = 841.8897637795277;
constexpr double kFrameWidth = 538.5826771653544;   // 190 mm
constexpr double kLabelHeight = 42.51968503937008;  // 15 mm
constexpr double kPdfTop = 813.5433070866143;       // 287 mm
constexpr double kPdfHeight = 756.8503937007874;    // 267 mm
constexpr double kFitHeight = 728.5039370078741;    // 257 mm

bool isHeader(const Sheet& sheet, int column, const char* annotation) {
  return StringExtension::compareToIgnoreCase(sheet.getCell(1, column), annotation) == 0;
}

// The name with "." replaced by "_", split at "_".
std::vector<std::string> nameWords(const std::string& name) {
  std::vector<std::string> words;
  const std::string text = StringExtension::replaceAll(name, ".", "_");
  // "poster_a1.pdf" gives "poster", "a1" and "pdf". Two separators in a row give an empty word,
  // and an empty name gives one empty word, so the result has at least one element.
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('_', start);
    words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return words;
    start = end + 1;
  }
}

std::vector<std::string> distinctSorted(std::vector<std::string> words) {
  // Sorting comes first because std::unique drops only neighbouring duplicates.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

}  // namespace

// Takes each print file column in turn: resolves source and target, adds the copies per shop to
// the gathering, then queues the print master. outputDirectory_ must be set before this runs,
// since it is dereferenced without a test.
void Verdeling::_createDocumentPrintMasters(const Sheet& sheet, const Annotations& annotations) {
  const bool offset = annotations.production == MediaProduction::offset;
  const int first = annotations.firstColumn;
  const int vokId = annotations.vokIdColumn;
  // Two texts with different uses: outputString goes into the names of the print masters and the
  // overview, outputText into the gathering entries.
  const std::string outputString = VerdelingExtension::getOutputString(sheet);
  const std::string outputText = VerdelingFiles::outputText(annotations.pathAnnotation);
  const File list(file_.string());
  PageSequences sequences(mediaInfoCache_, messages, parameters_.pellmoorText);
  std::vector<File> files;
  // Declared outside the column loop, so a list without shop numbers is reported once and not for
  // each row and column.
  bool reportedNoShops = false;

  for (int column = first + 1; column < sheet.getColumnCount(); ++column) {
    // These columns name a file per data row, so there is no single print file to make a master
    // of.
    if (isHeader(sheet, column, "@topvel") || isHeader(sheet, column, "@merge")) continue;
    const std::string header = sheet.getCell(1, column);
    const std::string fileName = FileExtension::getName(File(header));
    // The row passed here has no effect on the result, because columns whose rows name files were
    // skipped above.
    const File source = VerdelingFiles::sourceFile(sheet, list, kFirstDataRow, column);
    // Collected before the check for a missing source, so the overview is judged on the complete
    // set of files.
    files.push_back(source);
    const int total = VerdelingFiles::printMasterTotal(sheet, column);
    const File target =
        VerdelingFiles::printMasterTarget(*outputDirectory_, outputString, header, total, offset);
    registerSourceFile(sheet, column, source);

    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
    // For offset the metadata holds the target and source names, and below also an amount per
    // shop. For large format it holds just the type.
    if (offset) {
      metadata[annotations.fileAnnotation] = FileExtension::getName(target);
      metadata["@input"] = FileExtension::getName(source);
      metadata["@type"] = "offset";
    } else {
      metadata["@type"] = "grootformaat";
    }
    for (int row = kFirstDataRow; row < sheet.getRowCount(); ++row) {
      if (sheet.getCell(row, first).starts_with("@")) continue;
      const std::int64_t amount = StringExtension::toInt(sheet.getCell(row, column));
      // A shop that gets no copies is left out of both the metadata and the gathering.
      if (amount == 0) continue;
      if (vokId < 0) {
        // Without shop numbers the copies cannot be gathered per shop; the
        // print masters themselves are still right.
        if (!reportedNoShops) {
          // The message names the first row and column that have copies to hand out.
          reportedNoShops = true;
          const std::string where =
              "rij " + intToText(listRow(row)) + ", " + columnText(sheet, column);
          const std::string whereEn =
              "row " + intToText(listRow(row)) + ", " + columnText(sheet, column);
          addError(where +
                       ": de lijst heeft geen @vokId kolom, dus de exemplaren komen bij geen "
                       "filiaal in de vergaarlijst",
                   whereEn +
                       ": the list has no @vokId column, so the copies reach no shop's "
                       "gathering");
        }
        continue;
      }
      const std::string shop = sheet.getCell(row, vokId);
      if (offset) metadata[shop] = intToText(amount);
      // An amount of 5 is shown as "5x". The words of the file name go along sorted and without
      // duplicates.
      vergaren_.addVergaarInfo(shop, {outputText, fileName, fileName, intToText(amount) + "x",
                                      distinctSorted(nameWords(fileName))});
    }
    // The gathering still follows the distribution; only the incomplete
    // print master is not written.
    if (leftOutForMissingSource(target, {source})) continue;
    // The source goes in with a count of 1 whatever the total is; the total is used in the target
    // name alone.
    addDocument("", target,
                sequences._createChunkedInfo(annotations.sides, annotations.production,
                                             {FileInfo{1, source}}),
                metadata, -1);
  }
  if (!files.empty()) _createOverview(sheet, annotations, files);
}

// Clears the earlier overview, checks the sources, then builds one A4 page per file with a label
// frame and the print file placed on it. If a source is missing the method returns before anything
// is queued.
void Verdeling::_createOverview(const Sheet& sheet, const Annotations& annotations,
                                const std::vector<File>& files) {
  const std::string outputString = VerdelingExtension::getOutputString(sheet);
  // The name depends on the output text alone, in lower case, so two lists with the same output
  // text share one target.
  const File target(
      (vergaren_.folder() / ("overzicht_" + StringExtension::toLowerCase(outputString) + ".pdf"))
          .string());
  // An overview this run has written already stays; the player then reports
  // the name clash instead of losing the earlier list's overview.
  if (!parameters_.dryRunPicklists && !runOutputs_.wasWritten(target)) {
    FileExtension::deleteSyncIfExists(target);
  }
  // An earlier overview goes also when this one is left out.
  if (leftOutForMissingSource(target, files)) return;

  // The part after the last "+" with a capital first: "@x+offset" gives "Offset".
  const std::string production =
      StringExtension::capitalizeFirst(StringExtension::afterLast(annotations.fileAnnotation, "+"));
  // The font and the styles stand before the pages because the text frames use them: p is the
  // label in 14 point, dw the grey 10 point lines below it.
  TokenList children{
      std::make_shared<Fonts>(
          TokenList{std::make_shared<Loadfont>("Arial", "Arial.ttf", "unicode", "embedding=true")}),
      std::make_shared<Stylesheet>(TokenList{
          std::make_shared<Cdata>(
              "p {fontname=Arial fontsize=14 leading=14 encoding=unicode charref=true}"),
          std::make_shared<Cdata>("dw {fontname=Arial fontsize=10 leading=14 encoding=unicode "
                                  "charref=true fillcolor={gray 0.5}}")})};
  for (const File& file : files) {
    const std::string name = FileExtension::getName(file);
    // The production doubles as the fallback: if no key fits the words of the name, the label is
    // made from that text. With the built-in Tovik table "poster_297x420_ez_digitaal.pdf" gives
    // "A3 kaarten EZ 297x420".
    const std::string label =
        parameters_.labelLookup.getLabel(parameters_.customer, nameWords(name), "", production);
    auto frame = std::make_shared<Textframe>(
        TokenList{
            std::make_shared<Cdata>("<p>" + StringExtension::htmlEscape(label) + "</p>"),
            std::make_shared<Cdata>("<dw>" + StringExtension::htmlEscape(outputString) + "</dw>"),
            std::make_shared<Cdata>("<dw>" + StringExtension::htmlEscape(name) + "</dw>")},
        kMm10, kMm10, kFrameWidth, kLabelHeight, "showborder=false fitmethod=auto");
    // fitmethod=meet scales the print file to fit inside the box while keeping its proportions, so
    // both tall and wide formats stay whole.
    auto pdf = std::make_shared<Pdf>(
        FileExtension::resolvedPath(file), 1, kMm10, kPdfTop, kFrameWidth, kPdfHeight,
        "boxsize={" + doubleToText(kFrameWidth) + " " + doubleToText(kFitHeight) +
            "} fitmethod=meet position=center");
    auto page = std::make_shared<Page>(TokenList{frame, pdf});
    page->width = kA4Width;
    page->height = kA4Height;
    children.push_back(page);
  }
  auto document =
      std::make_shared<Document>(std::move(children), FileExtension::resolvedPath(target));
  // Both fields are set before the document is moved into extraDocuments_; after that move the
  // local pointer is empty.
  document->intermediate = intermediateFor(target);
  document->tempdirname = scratchFolder_.path().string();
  extraDocuments_.push_back(std::move(document));
}
