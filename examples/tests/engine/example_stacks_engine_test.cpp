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

TEST(ExampleStacksEngineTest, RowsPlayIntoStacksInPageOrder) {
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
      {"2027/Tovik/week03/voorjaarsactie/schapstroken_350x43_EZ_digitaal_verdeling.ods", "001263",
       MediaSides::ez,
       concatenated({repeated({"schapstrook_vitamines_350x43:1"}, 3),
                     repeated({"schapstrook_zonnebrand_350x43:1"}, 3)})},
  };

  ScratchFolder scratch;
  // Intermediate files are named after their target in the temporary folder;
  // a private one keeps them apart from other tests that play the same stacks.
  fs::create_directories(scratch.path() / "tmp");
  ASSERT_EQ(setenv("TMPDIR", (scratch.path() / "tmp").c_str(), 1), 0);
  for (const StackCase& stack : cases) {
    SCOPED_TRACE(stack.list + " " + stack.shop);
    const fs::path listFile = fs::path(EXAMPLES_DIR) / stack.list;
    const Sheet sheet = readDistributionList(listFile);
    ASSERT_EQ(VerdelingExtension::getMediaSides(sheet), stack.sides);
    const int firstColumn = VerdelingExtension::findFirstColumnIndex(sheet);
    const int idColumn = VerdelingExtension::findVokIdAnnotationColumnIndex(sheet);
    int row = VerdelingExtension::findFirstDataRowIndex(sheet);
    while (row < sheet.getRowCount() && sheet.getCell(row, idColumn) != stack.shop) ++row;
    ASSERT_LT(row, sheet.getRowCount());

    const fs::path target = scratch.path() / sheet.getCell(row, firstColumn);
    std::vector<std::string> messages;
    {
      PdflibWrapper wrapper;
      MediaInfoCache cache;
      const VerdelingFiles::StackContent content = VerdelingFiles::stackContent(
          sheet, File(listFile.string()), row, firstColumn,
          [&](const File& file) { cache.registerSourceFile(wrapper, file); });
      PageSequences sequences(cache, messages, std::make_shared<PellmoorTextEn>());
      const ChunkSequence chunks = sequences._createChunkedInfo(
          stack.sides, VerdelingExtension::getMediaProduction(sheet), content.files);
      auto document = createStackDocument(stack.shop, File(target.string()), chunks,
                                          stackMetadata(sheet, row), cache);
      auto controller =
          ScriptController::create(wrapper, std::make_shared<Pdflib>(TokenList{document}));
      controller->doPlay();
    }

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_THAT(run("qpdf --check '" + target.string() + "'"),
                HasSubstr("No syntax or stream encoding errors"));
    static const std::regex pagesLine(R"(Pages:\s+(\d+))");
    const std::string info = run("pdfinfo '" + target.string() + "'");
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, pagesLine)) << info;
    EXPECT_THAT(info, HasSubstr("Subject:         " + stack.shop));
    EXPECT_EQ(pageLabels(target, std::stoi(pages[1])), stack.pages);
    // The source pages keep their boxes: the bleed around the trimmed format.
    const std::string boxes = run("pdfinfo -box -f 1 -l 1 '" + target.string() + "'");
    const std::string firstSource = run(
        "pdfinfo -box -f 1 -l 1 '" +
        VerdelingFiles::sourceFile(sheet, File(listFile.string()), row, firstColumn + 1).path() +
        "'");
    for (const char* box : {"TrimBox", "BleedBox"}) {
      const std::regex line(std::string("Page +1 ") + box + R"(: +([-\d. ]+))");
      std::smatch played, source;
      ASSERT_TRUE(std::regex_search(boxes, played, line)) << boxes;
      ASSERT_TRUE(std::regex_search(firstSource, source, line)) << firstSource;
      EXPECT_EQ(played[1].str(), source[1].str()) << box;
    }
  }
}

}  // namespace
