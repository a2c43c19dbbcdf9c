// Reads a generated 50,000-row by 20-column xlsx workbook and compares the time
// with openpyxl (Debian's python3-openpyxl) reading the same file in the same run.
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "pkg_core/number_text.h"
#include "pkg_spreadsheet/spreadsheet.h"

namespace {

// Generates a workbook in a scratch folder, times reading it through Spreadsheet and through a
// Python peer, and turns the outcome into an exit status. writeWorkbook builds the XML parts in
// memory and zips them; main then reads the file several times in this process, and runPeer starts
// one child process per peer run and parses the line it prints. The two constants tie the steps
// together: they size the generated sheet, and both readers' results are checked against them
// before a time counts. Failures travel as exceptions to main, which reports them and removes the
// folder.
constexpr int kRows = 50000;
constexpr int kColumns = 20;

// Turns a zero-based column index into spreadsheet letters, building the name from the last letter
// backwards. The letters have no zero digit, so the index is first made one-based and 1 is
// subtracted again before each division: 19 becomes 20 and gives T, while 27 becomes 28, gives B,
// leaves 1, gives A, and so yields AB.
std::string columnName(int column) {
  std::string name;
  for (++column; column > 0; column = (column - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return name;
}

// A customer-like table: shop numbers, shared-string names and products,
// whole and decimal amounts, dates and a few inline texts.
void writeWorkbook(const std::filesystem::path& file) {
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // The position of an entry in this table is the index that the shared-string cells below refer
  // to, so the count of 1000 has to match the modulus used there.
  std::string strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  for (int i = 0; i < 1000; ++i) strings += "<si><t>Winkel " + intToText(i) + " Centrum</t></si>";
  strings += "</sst>";

  // The declared range counts the header row too: with 20 columns and 50,000 data rows it is
  // A1:T50001.
  std::string sheet =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<dimension ref=\"A1:" +
      columnName(kColumns - 1) + intToText(kRows + 1) + "\"/><sheetData>";
  // Reserved up front so that appending about a million cells does not keep reallocating and
  // copying a string of many megabytes.
  sheet.reserve(64u * 1024 * 1024);
  sheet += "<row r=\"1\">";
  for (int column = 0; column < kColumns; ++column) {
    sheet += "<c r=\"" + columnName(column) + "1\" t=\"inlineStr\"><is><t>Kolom " +
             intToText(column) + "</t></is></c>";
  }
  sheet += "</row>";
  // Row numbers in the file are one-based and the header holds row 1, so the data runs from 2 up
  // to and including kRows + 1.
  for (int row = 2; row <= kRows + 1; ++row) {
    const std::string number = intToText(row);
    sheet += "<row r=\"" + number + "\">";
    for (int column = 0; column < kColumns; ++column) {
      const std::string reference = columnName(column) + number;
      // The remainder picks the kind of cell, so the five kinds repeat across the sheet and each
      // fills four of the 20 columns.
      switch (column % 5) {
        case 0:
          sheet += "<c r=\"" + reference + "\"><v>" + intToText(1000 + row) + "</v></c>";
          break;
        case 1:
          // The value is an index into the shared strings, not the text itself. Row 2, column 1
          // gives (14 + 1) % 1000 = 15, which reads as "Winkel 15 Centrum".
          sheet += "<c r=\"" + reference + "\" t=\"s\"><v>" + intToText((row * 7 + column) % 1000) +
                   "</v></c>";
          break;
        case 2:
          // Style 1 is the second xf of cellXfs in the styles part: the two-decimal number format
          // on a solid fill. Row 2, column 2 holds 0.5 + 2 = 2.5.
          sheet += "<c r=\"" + reference + "\" s=\"1\"><v>" +
                   doubleToText((row % 997) * 0.25 + column) + "</v></c>";
          break;
        case 3:
          // A date is stored as a plain day number, here 44000 to 44799; only style 2, with the
          // built-in date format 14, marks it as a date.
          sheet +=
              "<c r=\"" + reference + "\" s=\"2\"><v>" + intToText(44000 + row % 800) + "</v></c>";
          break;
        default:
          // A formula cell with its cached result; t="str" says that the cached value is literal
          // text rather than a number or a shared-string index.
          sheet += "<c r=\"" + reference + "\" t=\"str\"><f>A" + number + "</f><v>opmerking " +
                   intToText(row % 13) + "</v></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";

  // The parts find each other by name and id: the root relationships lead to the workbook, whose
  // r:id is looked up in its own relationships to reach the sheet. Renaming a part means changing
  // its relationship target and its content type override as well.
  const std::vector<std::pair<std::string, std::string>> members = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/"
       ">"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
       "<Override PartName=\"/xl/styles.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
       "<Override PartName=\"/xl/sharedStrings.xml\" "
       "ContentType=\"application/"
       "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
       "</Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\"?><workbook "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
           relationships +
           "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
           "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           relationships +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" +
           relationships +
           "/styles\" Target=\"styles.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" +
           relationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/styles.xml",
       "<?xml version=\"1.0\"?><styleSheet "
       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
       "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
       "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
       "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
       "<fill><patternFill patternType=\"gray125\"/></fill>"
       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFCC00\"/>"
       "<bgColor rgb=\"FFFFCC00\"/></patternFill></fill></fills>"
       "<borders count=\"1\"><border/></borders>"
       "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
       "</cellStyleXfs><cellXfs count=\"3\">"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
       "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\"/>"
       "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
       "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
       "builtinId=\"0\"/></cellStyles></styleSheet>"},
      {"xl/sharedStrings.xml", strings},
      {"xl/worksheets/sheet1.xml", sheet},
  };
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + file.string());
  for (const auto& [name, content] : members) {
    // The final 0 leaves the buffer with the caller: libzip does not copy it and reads it only in
    // zip_close, so members must outlive that call.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      // A successful zip_file_add hands the source to the archive; after a failure it still
      // belongs to the caller and is freed here, before the archive is dropped unwritten.
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name);
    }
  }
  // The compression and the writing happen here, so errors such as a full disk show up only now.
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + file.string());
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peer's answer in the order it prints the fields. The seconds are the script's own figure,
// not a time measured in this process.
struct PeerResult {
  double seconds = 0;
  long rows = 0;
  long columns = 0;
};

// Runs the script through the shell and reads a single line of three numbers from its output.
// PEER_SCRIPT has to be defined by the build. No output, or fewer than three numbers, is an error.
PeerResult runPeer(const std::filesystem::path& file) {
  const std::string command =
      "/usr/bin/python3 '" + std::string(PEER_SCRIPT) + "' '" + file.string() + "'";
  // The deleter closes the pipe and waits for the child on the throwing paths too; unique_ptr does
  // not call it when popen returned null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot start the openpyxl peer");
  char line[256] = {};
  if (std::fgets(line, sizeof line, pipe.get()) == nullptr) {
    throw std::runtime_error("the openpyxl peer gave no answer (is python3-openpyxl installed?)");
  }
  PeerResult result;
  if (std::sscanf(line, "%lf %ld %ld", &result.seconds, &result.rows, &result.columns) != 3) {
    throw std::runtime_error(std::string("unexpected peer answer: ") + line);
  }
  return result;
}

}  // namespace

// Exit status 0 means the target was met, 1 that reading was too slow, and 2 that something
// failed, including a wrong sheet shape.
int main() {
  // The process id keeps simultaneous runs out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench-spreadsheet-" + intToText(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "customer.xlsx";
  int status = 0;
  try {
    writeWorkbook(file);
    std::printf("workbook: %d rows x %d columns plus a header row, %s bytes\n", kRows, kColumns,
                intToText(static_cast<std::int64_t>(std::filesystem::file_size(file))).c_str());
    // Output to a pipe or file is block buffered, so without the flush this line would not show
    // until after the slow runs.
    std::fflush(stdout);

    constexpr int kRuns = 3;
    std::vector<double> ours;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      Spreadsheet spreadsheet(file);
      spreadsheet.readSync();
      const Sheet sheet = spreadsheet.getFirstSheet();
      // The time is taken before the shape check, so it covers opening, reading and fetching the
      // first sheet only.
      ours.push_back(secondsSince(start));
      if (sheet.getRowCount() != kRows + 1 || sheet.getColumnCount() != kColumns) {
        throw std::runtime_error("the sheet read has the wrong shape");
      }
    }
    std::vector<double> peer;
    for (int run = 0; run < kRuns; ++run) {
      const PeerResult result = runPeer(file);
      if (result.rows != kRows + 1 || result.columns != kColumns) {
        throw std::runtime_error("the peer read " + intToText(result.rows) + " rows of " +
                                 intToText(result.columns) + " columns");
      }
      peer.push_back(result.seconds);
    }
    // The fastest run is the one least disturbed by other work on the machine.
    const double bestOurs = *std::min_element(ours.begin(), ours.end());
    const double bestPeer = *std::min_element(peer.begin(), peer.end());
    // Rounded to milliseconds for display only: 1.9996 s prints as 2 and still meets the target,
    // which is tested on the unrounded value.
    std::printf("ferrowin Spreadsheet::readSync: %s s (best of %d)\n",
                doubleToText(std::round(bestOurs * 1000) / 1000).c_str(), kRuns);
    std::printf("openpyxl read-only, values:     %s s (best of %d)\n",
                doubleToText(std::round(bestPeer * 1000) / 1000).c_str(), kRuns);
    std::printf("ratio openpyxl / ferrowin: %sx\n",
                doubleToText(std::round(bestPeer / bestOurs * 100) / 100).c_str());
    std::printf("target under 2 s: %s\n", bestOurs < 2.0 ? "met" : "NOT MET");
    // Only our own time decides the status; the ratio to the peer is informative.
    status = bestOurs < 2.0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_spreadsheet: %s\n", error.what());
    status = 2;
  }
  // Placed after the handler so that the folder also goes when a run has failed.
  std::filesystem::remove_all(folder);
  return status;
}
