// Stacks of example rows played through our engine, the way the job builds
// them: the row's files, their page sequence and the stack document. The
// pages are identified by their texts, so the order shows with pdftotext.

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../example_lists.h"
#include "ferrowin_test/run_command.h"
#include "pellmoor/media_info_cache.h"
#include "pellmoor/page_sequences.h"
#include "pellmoor/pellmoor_text.h"
#include "pellmoor/stack_document.h"
#include "pellmoor/verdeling_files.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace fs = std::filesystem;
using ferrowin_test::run;
using ::testing::HasSubstr;

namespace {

// A folder of its own for each test, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() /
            ("examples-engine-" + intToText(random()) + "-" + intToText(random()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What identifies each page: "TOPVEL" and "TOPVEL back" for the two sides of
// a top sheet, "<file>:<page>" for a source page, "" for a blank page.
std::vector<std::string> pageLabels(const fs::path& file, int pages) {
  static const std::regex sourcePage(R"((\S+) pagina (\d+) van \d+)");
  std::vector<std::string> labels;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = run("pdftotext -f " + intToText(page) + " -l " + intToText(page) +
                                 " '" + file.string() + "' -");
    std::smatch match;
    if (text.find("achterzijde") != std::string::npos) {
      labels.push_back("TOPVEL back");
    } else if (text.find("TOPVEL") != std::string::npos) {
      labels.push_back("TOPVEL");
    } else if (std::regex_search(text, match, sourcePage)) {
      labels.push_back(match[1].str() + ":" + match[2].str());
    } else {
      labels.push_back("");
    }
  }
  return labels;
}

std::vector<std::string> repeated(const std::vector<std::string>& labels, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), labels.begin(), labels.end());
  return all;
}

std::vector<std::string> concatenated(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct StackCase {
  std::string list;
  std::string shop;
  MediaSides sides;
  std::vector<std::string> pages;
};

struct PrintMasterCase {
  std::string list;
  std::string header;
  std::string name;
  std::vector<std::string> pages;
  const char* size;
};

fs::path examplePath(const std::string& relative) {
  return fs::path(EXAMPLES_DIR) / relative;
}

// Every test gets its own scratch folder; the player's intermediate files are
// named after their target in the temporary folder, so that folder is a
// private one too, kept apart from other tests that play the same names.
class ExampleStacksEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch_.path() / "tmp");
    ASSERT_EQ(setenv("TMPDIR", (scratch_.path() / "tmp").c_str(), 1), 0);
  }

  // Plays the files into `target` as the job does; the sequence's notices
  // are returned.
  std::vector<std::string> play(const std::vector<File>& registered,
                                const std::vector<FileInfo>& files, MediaSides sides,
                                MediaProduction production, const std::string& subject,
                                const fs::path& target, const nlohmann::ordered_json& metadata) {
    std::vector<std::string> messages;
    PdflibWrapper wrapper;
    MediaInfoCache cache;
    for (const File& file : registered) cache.registerSourceFile(wrapper, file);
    PageSequences sequences(cache, messages, std::make_shared<PellmoorTextEn>());
    const ChunkSequence chunks = sequences._createChunkedInfo(sides, production, files);
    auto document = createStackDocument(subject, File(target.string()), chunks, metadata, cache);
    auto controller =
        ScriptController::create(wrapper, std::make_shared<Pdflib>(TokenList{document}));
    controller->doPlay();
    return messages;
  }

  // The played file is sound, holds exactly `pages`, and its first page keeps
  // the trim and bleed boxes of `firstSource`'s first page.
  void expectPlayed(const fs::path& target, const std::string& subject,
                    const std::vector<std::string>& pages, const std::string& firstSource) {
    EXPECT_THAT(run("qpdf --check '" + target.string() + "'"),
                HasSubstr("No syntax or stream encoding errors"));
    static const std::regex pagesLine(R"(Pages:\s+(\d+))");
    const std::string info = run("pdfinfo '" + target.string() + "'");
    std::smatch count;
    ASSERT_TRUE(std::regex_search(info, count, pagesLine)) << info;
    if (!subject.empty()) {
      EXPECT_THAT(info, HasSubstr("Subject:         " + subject));
    }
    EXPECT_EQ(pageLabels(target, std::stoi(count[1])), pages);
    const std::string boxes = run("pdfinfo -box -f 1 -l 1 '" + target.string() + "'");
    const std::string sourceBoxes = run("pdfinfo -box -f 1 -l 1 '" + firstSource + "'");
    for (const char* box : {"TrimBox", "BleedBox"}) {
      const std::regex line(std::string("Page +1 ") + box + R"(: +([-\d. ]+))");
      std::smatch played, source;
      ASSERT_TRUE(std::regex_search(boxes, played, line)) << boxes;
      ASSERT_TRUE(std::regex_search(sourceBoxes, source, line)) << sourceBoxes;
      EXPECT_EQ(played[1].str(), source[1].str()) << box;
    }
  }

  ScratchFolder scratch_;
};

TEST_F(ExampleStacksEngineTest, RowsPlayIntoStacksInPageOrder) {
  const std::string vitamines = "kaart_vitamines_150_hv_silk:1";
  const std::string tuin = "prijskaartjes_tuinplanten_78x110:";
  const std::string dier = "prijskaartjes_dierenvoeding_78x110:";
  const std::string folder = "lentefolder_A5_148x210:";
  const std::vector<StackCase> cases = {
      // Same image on both sides: the top sheet with a blank back, then every page twice.
      {"2027/Tovik/week03/voorjaarsactie/kaarten_A5_148x210_DZZB_digitaal_verdeling.tsv", "001204",
       MediaSides::dzzb,
       concatenated({{"TOPVEL", ""},
                     repeated({vitamines}, 6),
                     repeated({"kaart_zonnebrand_150_hv_silk:1"}, 2),
                     repeated({"kaart_haarverzorging_150_hv_silk:1"}, 2),
                     repeated({"inlegvel_regio_noord:1"}, 2)})},
      // Another image on the back: each sheet's two pages together, as often as ordered.
      {"2027/Bramwick/week07/tuinseizoen/prijskaartjes_78x110_DZ_digitaal_verdeling.tsv", "000412",
       MediaSides::dzab,
       concatenated({{"TOPVEL", "TOPVEL back"},
                     repeated({tuin + "1", tuin + "2"}, 3),
                     repeated({tuin + "3", tuin + "4"}, 3),
                     {dier + "1", dier + "2"}})},
      // A print file of count 0 stays out of the stack.
      {"2027/Fietsplein/week05/lenteactie/lentefolder_A5_148x210_DZ_digitaal_verdeling.tsv", "3104",
       MediaSides::dzab,
       concatenated({{"TOPVEL", "TOPVEL back"},
                     repeated({folder + "1", folder + "2"}, 2),
                     repeated({folder + "3", folder + "4"}, 2)})},
      // Single-sided, no top sheet: every page as often as ordered.
      {"2027/Tovik/week03/voorjaarsactie/schapstroken_350x43_EZ_digitaal_verdeling.tsv", "001263",
       MediaSides::ez,
       concatenated({repeated({"schapstrook_vitamines_350x43:1"}, 3),
                     repeated({"schapstrook_zonnebrand_350x43:1"}, 3)})},
  };

  for (const StackCase& stack : cases) {
    SCOPED_TRACE(stack.list + " " + stack.shop);
    const File list(examplePath(stack.list).string());
    const Sheet sheet = readDistributionList(list.path());
    ASSERT_EQ(VerdelingExtension::getMediaSides(sheet), stack.sides);
    const int firstColumn = VerdelingExtension::findFirstColumnIndex(sheet);
    const int idColumn = VerdelingExtension::findVokIdAnnotationColumnIndex(sheet);
    int row = VerdelingExtension::findFirstDataRowIndex(sheet);
    while (row < sheet.getRowCount() && sheet.getCell(row, idColumn) != stack.shop) ++row;
    ASSERT_LT(row, sheet.getRowCount());

    std::vector<File> registered;
    const VerdelingFiles::StackContent content = VerdelingFiles::stackContent(
        sheet, VerdelingFiles::contentColumns(sheet, list, firstColumn), row,
        [&](const File& file, int) { registered.push_back(file); });
    const fs::path target = scratch_.path() / sheet.getCell(row, firstColumn);
    const std::vector<std::string> messages =
        play(registered, content.files, stack.sides, VerdelingExtension::getMediaProduction(sheet),
             stack.shop, target, stackMetadata(sheet, row));
    EXPECT_THAT(messages, ::testing::IsEmpty());
    expectPlayed(target, stack.shop, stack.pages,
                 VerdelingFiles::sourceFile(sheet, list, row, firstColumn + 1).path());
  }
}

TEST_F(ExampleStacksEngineTest, ColumnsPlayIntoPrintMasters) {
  const std::vector<PrintMasterCase> cases = {
      // Double-sided with a blank back: one blank page closes the print master.
      {"2027/Tovik/week03/voorjaarsactie/folder_A4_210x297_DZBL_offset_verdeling.tsv",
       "folder_voorjaar_A4_210x297.pdf",
       "DRUKKEN_A4_210X297_DZBL_OFFSET_folder_voorjaar_A4_210x297 - 2680 x drukken.pdf",
       {"folder_voorjaar_A4_210x297:1", "folder_voorjaar_A4_210x297:2",
        "folder_voorjaar_A4_210x297:3", "folder_voorjaar_A4_210x297:4", ""},
       "Page    5 size:  651.969 x 898.583 pts"},
      // A landscape banner keeps its landscape page.
      {"2027/Fietsplein/week05/lenteactie/buitenreclame_EZ_grootformaat_verdeling.tsv",
       "spandoek_lenteactie_850x300.pdf",
       "PRINTEN_EZ_GROOTFORMAAT_spandoek_lenteactie_850x300 - 5x printen.pdf",
       {"spandoek_lenteactie_850x300:1"},
       "Page    1 size:  2466.14 x 907.087 pts"},
  };

  for (const PrintMasterCase& master : cases) {
    SCOPED_TRACE(master.list + " " + master.header);
    const File list(examplePath(master.list).string());
    const Sheet sheet = readDistributionList(list.path());
    const int firstColumn = VerdelingExtension::findFirstColumnIndex(sheet);
    int column = firstColumn + 1;
    while (column < sheet.getColumnCount() && sheet.getCell(1, column) != master.header) ++column;
    ASSERT_LT(column, sheet.getColumnCount());
    const MediaProduction production = VerdelingExtension::getMediaProduction(sheet);

    const File target = VerdelingFiles::printMasterTarget(
        Directory(scratch_.path().string()), VerdelingExtension::getOutputString(sheet),
        master.header, VerdelingFiles::printMasterTotal(sheet, column),
        production == MediaProduction::offset);
    EXPECT_EQ(fs::path(target.path()).filename().string(), master.name);
    const File source = VerdelingFiles::sourceFile(sheet, list, 2, column);
    play({source}, {{1, source}}, VerdelingExtension::getMediaSides(sheet), production, "",
         target.path(), nlohmann::ordered_json::object());
    expectPlayed(target.path(), "", master.pages, source.path());
    EXPECT_THAT(run("pdfinfo -f 1 -l 9 '" + target.path() + "'"), HasSubstr(master.size));
  }
}

}  // namespace
