/*
 * Generates PDF templates from imposition settings on a fake engine and checks both the script
 * tree, read as JSON, and the calls the engine recorded. Each case starts from a worked example,
 * changes a few settings, runs them through the fixture and walks down from the root to the
 * document, its pages and their blocks, layers and text. Settings are in millimetres while the
 * script holds points, so expected values are scaled by 72 / 25.4.
 */
#include "pkg_imposition/pdf_generator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "imposition_test_settings.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "wrapper_fixture.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

namespace {

// Two A5 pages one above the other on a portrait A4, single-sided, without
// crop marks added: the trim lies 0.5 mm from the top and bottom edges.
ImpositionGeneratorBuilder twoA5OnA4() {
  // Settings not overridden here keep the values of the worked example, so a change there reaches
  // these tests too.
  ImpositionGeneratorBuilder b = imposition_test::workedExample();
  b.impositionType = ImpositionType::single_sided;
  b.sheetWidth = 210;
  b.sheetHeight = 297;
  b.pageWidth = 210;
  b.pageHeight = 148;
  // The page is wider (210) than high (148), so its position has to be landscape.
  b.pagePosition = Position::landscape;
  b.rows = 2;
  b.columns = 1;
  // With no gap between the pages the trim is 2 * 148 = 296 mm high, which leaves 1 mm of the 297
  // mm sheet to share between top and bottom.
  b.horizontalInterspace = std::vector<double>{0};
  b.verticalInterspace = std::vector<double>{0};
  // Zero bleed makes the expected bleed box equal the trim box.
  b.bleed = 0;
  b.cropmarksAdd = false;
  return b;
}

class PdfGeneratorTest : public ::testing::Test {
 protected:
  // The script written for the settings, played on the recording fake engine.
  ScriptJson generate(const ImpositionGeneratorBuilder& builder) {
    // Both the settings and the target name go in here; the name is fixed, so a test that needs
    // another target calls the generator itself.
    const Imposition imposition(builder.build().parameters());
    auto root = PdfGenerator(*wrapper).generateWith(imposition, File("template.pdf"));
    return root->toJson();
  }
  std::vector<std::string> calls() const { return setup.engine.calls(); }

  // Declared ahead of the wrapper because the wrapper is made from it; members are built in this
  // order and destroyed in reverse.
  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper = setup.wrapper();
};

// Returns a reference into the token, so the token must outlive its use; callers that pass a
// temporary copy the result.
const ScriptJson& child(const ScriptJson& token, const std::string& type, int nth = 0) {
  for (const ScriptJson& c : token["children"]) {
    // The count drops only when the type matches, because && stops early: nth = 1 skips the first
    // match and returns the second.
    if (c["type"] == type && nth-- == 0) return c;
  }
  // Static, so that the returned reference stays valid after the call. ADD_FAILURE records the
  // failure without leaving the function, which an ASSERT macro could not do here as it returns no
  // value.
  static const ScriptJson none;
  ADD_FAILURE() << "no " << type;
  return none;
}

// Keeps the order of the children, so the ElementsAre checks also pin the order in which blocks
// are written.
Lines names(const ScriptJson& blocks) {
  Lines lines;
  for (const ScriptJson& block : blocks["children"]) {
    lines.push_back(block["type"].get<std::string>() + " " + block["name"].get<std::string>() +
                    " " + block["orientate"].get<std::string>());
  }
  return lines;
}

TEST_F(PdfGeneratorTest, RootDocumentAndSingleSidedPageWithProperPageBoxes) {
  const ScriptJson root = generate(twoA5OnA4());
  EXPECT_EQ(root["basepath"], ".");
  EXPECT_EQ(root["searchpath"], ".");
  // Ten millimetres in points: 10 * 72 / 25.4.
  EXPECT_DOUBLE_EQ(root["gridsize"].get<double>(), 28.34645669291339);
  EXPECT_EQ(root["comment"], "Created with pkg_imposition.generators.PdfGenerator");

  const ScriptJson& document = root["children"][0];
  EXPECT_EQ(document["filename"], "template.pdf");
  EXPECT_EQ(document["title"], "210x148");
  EXPECT_EQ(document["options"],
            "compatibility=1.7 optimize=true linearize=true openmode=layers errorpolicy=exception");
  EXPECT_THAT(document["imposition"].get<std::string>(), HasSubstr("\"sheet-width\":210"));
  EXPECT_EQ(document["filenamecomposer"], "\"\"");
  // Fonts, Layers and a single Page; a double-sided job has one child more. The assertion stops
  // the test before the children are read.
  ASSERT_EQ(document["children"].size(), 3u);
  EXPECT_EQ(child(document, "Fonts")["children"][0]["filename"], "Arial.ttf");
  const ScriptJson& layers = child(document, "Layers");
  EXPECT_EQ(layers["children"][0]["name"], "Layout");
  EXPECT_EQ(layers["children"][0]["options"], "initialprintstate=false initialviewstate=true");
  EXPECT_EQ(layers["children"][1]["name"], "Cut-marks");

  const ScriptJson& page = child(document, "Page");
  EXPECT_DOUBLE_EQ(page["width"].get<double>(), 210);
  EXPECT_DOUBLE_EQ(page["height"].get<double>(), 297);
  // The trim starts at 0.5 * 72 / 25.4 = 1.417323 points and ends as far below the sheet's top:
  // 841.889764 - 1.417323 = 840.472441.
  EXPECT_EQ(page["options"],
            "topdown=false mediabox={0.0 0.0 595.275591 841.889764} cropbox={0.0 0.0 595.275591 "
            "841.889764} bleedbox={0.0 1.417323 595.275591 840.472441} trimbox={0.0 1.417323 "
            "595.275591 840.472441}");
  // Grid order: row 0 at the bottom holds the second page of the flow.
  EXPECT_THAT(names(child(page, "Blocks")),
              ElementsAre("Pdfblock block_2 north", "Pdfblock block_1 north"));
  const ScriptJson& lower = child(page, "Blocks")["children"][0];
  EXPECT_EQ(lower["row"], 0);
  EXPECT_EQ(lower["defaultpdfpage"], 1);
  // The lower page starts 0.5 mm above the sheet's edge and is 148 mm high, so it ends at 148.5
  // mm.
  EXPECT_DOUBLE_EQ(lower["ury"].get<double>(), 148.5 * 72 / 25.4);

  // The page boxes reach the engine with the page.
  const Lines recorded = calls();
  // Searches the whole recording, so other calls may come before or after; on failure all of them
  // are printed.
  EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(), [](const std::string& call) {
    return call.starts_with("PDF_begin_page_ext") &&
           call.find("trimbox={0.0 1.417323 595.275591 840.472441}") != std::string::npos;
  })) << ::testing::PrintToString(recorded);
}

TEST_F(PdfGeneratorTest, WithoutProperPageBoxesEveryBoxIsTheSheet) {
  ImpositionGeneratorBuilder b = twoA5OnA4();
  b.properPageboxes = false;
  // Index 2 is the front page, after Fonts and Layers. The page is copied because the generated
  // tree is a temporary that ends with this statement.
  const ScriptJson page = generate(b)["children"][0]["children"][2];
  const std::string m = "{0.0 0.0 595.275591 841.889764}";
  EXPECT_EQ(page["options"],
            "topdown=false mediabox=" + m + " cropbox=" + m + " bleedbox=" + m + " trimbox=" + m);
}

TEST_F(PdfGeneratorTest, BackPageCarriesTheSameNamesOnPageTwoWithoutNegativeZeroRotation) {
  const ScriptJson document = generate(imposition_test::workedExample())["children"][0];
  ASSERT_EQ(document["children"].size(), 4u);
  // nth = 1 picks the second Page, the back of the sheet.
  const ScriptJson& back = child(document, "Page", 1);
  EXPECT_THAT(names(child(back, "Blocks")),
              ElementsAre("Pdfblock block_4 north", "Pdfblock block_3 north",
                          "Pdfblock block_2 north", "Pdfblock block_1 north"));
  for (const ScriptJson& block : child(back, "Blocks")["children"]) {
    EXPECT_EQ(block["defaultpdfpage"], 2);
    EXPECT_DOUBLE_EQ(block["bleed"].get<double>(), 3 * 72 / 25.4);
    // Negative zero compares equal to zero, so an equality check would miss it; only the sign bit
    // tells them apart.
    EXPECT_FALSE(std::signbit(block["fitboxrotate"].get<double>())) << block.dump();
  }
  // Without extra lines: one black stroke group of 16 marks per side.
  const ScriptJson& marks = child(back, "Layer");
  EXPECT_EQ(marks["name"], "Cut-marks");
  ASSERT_EQ(marks["children"].size(), 1u);
  // The first child carries the stroke's colour and weight, and the 16 marks follow it.
  EXPECT_EQ(marks["children"][0]["children"].size(), 17u);
  EXPECT_EQ(marks["children"][0]["children"][0]["color"], "cmyk(0, 0, 0, 1)");
  EXPECT_DOUBLE_EQ(marks["children"][0]["children"][0]["weight"].get<double>(), 0.2 * 72 / 25.4);
}

TEST_F(PdfGeneratorTest, SlugLinesLeftAndRightPutTheLabelOnTopAndMakeInfoBlocks) {
  ImpositionGeneratorBuilder b = imposition_test::workedExample();
  b.sluglinesAdd = true;
  b.sluglinesLocation = std::vector<Anchor>{Anchor::left, Anchor::right};
  // This one extra position accounts for the four lines expected in the second mark group below.
  b.horizontalLines = std::vector<double>{10.0};
  const ScriptJson page = generate(b)["children"][0]["children"][2];
  const double k = 72 / 25.4;

  const ScriptJson& label = child(page, "Textflow");
  // Trim 10, 13, 300 x 424; bleed rectangle up to 440.
  EXPECT_DOUBLE_EQ(label["llx"].get<double>(), 11 * k);
  EXPECT_DOUBLE_EQ(label["lly"].get<double>(), 440.5 * k);
  EXPECT_DOUBLE_EQ(label["urx"].get<double>(), 11 * k + 298 * k);
  EXPECT_DOUBLE_EQ(label["ury"].get<double>(), 440.5 * k + 4.5 * k);
  EXPECT_EQ(label["options"],
            "firstlinedist=0 fitmethod=auto lastlinedist=descender maxlines=1 "
            "verticalalign=bottom orientate=north");
  EXPECT_EQ(label["textoptions"],
            "fontname=Arial fontsize=9.6 leading=100% alignment=left encoding=unicode");
  EXPECT_EQ(label["children"][0]["text"], "148x210");

  const ScriptJson& blocks = child(page, "Blocks");
  EXPECT_EQ(blocks["fontname"], "Arial");
  EXPECT_DOUBLE_EQ(blocks["fontsize"].get<double>(), 8);
  EXPECT_EQ(blocks["options"], "topdown=false");
  const Lines found = names(blocks);
  // The first four entries are the page blocks; the info blocks come after them, one for each slug
  // location.
  EXPECT_THAT(Lines(found.begin() + 4, found.end()),
              ElementsAre("Infoblock info_1 east", "Infoblock info_2 west"));
  const ScriptJson& left = blocks["children"][4];
  // The left info block ends 1 mm short of the bleed edge at 10 - 3 = 7, and runs from 13 + 1 = 14
  // up to 437 - 1 = 436, again 1 mm inside the trim.
  EXPECT_DOUBLE_EQ(left["llx"].get<double>(), 2 * k);
  EXPECT_DOUBLE_EQ(left["lly"].get<double>(), 14 * k);
  EXPECT_DOUBLE_EQ(left["urx"].get<double>(), 6 * k);
  EXPECT_DOUBLE_EQ(left["ury"].get<double>(), 436 * k);

  // The extra lines come in a second, half-black group.
  const ScriptJson& marks = child(page, "Layer");
  ASSERT_EQ(marks["children"].size(), 2u);
  EXPECT_EQ(marks["children"][0]["children"].size(), 17u);
  EXPECT_EQ(marks["children"][1]["children"][0]["color"], "cmyk(0, 0, 0, 0.5)");
  EXPECT_EQ(marks["children"][1]["children"].size(), 1u + 4u);
}

// Up the left side, the label starts and runs as the top one does: from the
// trim's x over its width (trim 10, 13, 300 x 424), not from its y and height.
TEST_F(PdfGeneratorTest, OtherSlugLocationsPutTheLabelUpTheLeftSideOverTheTrimWidth) {
  const double k = 72 / 25.4;
  // Top with bottom, left alone and no location at all must give the same label; the test above
  // shows left with right moving it to the top.
  for (const std::vector<Anchor>& locations :
       {std::vector<Anchor>{Anchor::top, Anchor::bottom}, std::vector<Anchor>{Anchor::left},
        std::vector<Anchor>{}}) {
    ImpositionGeneratorBuilder b = imposition_test::workedExample();
    b.sluglinesAdd = true;
    b.sluglinesLocation = locations;
    const ScriptJson label = child(generate(b)["children"][0]["children"][2], "Textflow");
    EXPECT_THAT(label["options"].get<std::string>(), HasSubstr("orientate=west"));
    // Turned to the west, the label has its 4.5 mm thickness across x and its 298 mm length along
    // y. It ends at 6.5 mm, 0.5 mm short of the bleed edge at 7.
    EXPECT_DOUBLE_EQ(label["llx"].get<double>(), 2 * k);
    EXPECT_DOUBLE_EQ(label["lly"].get<double>(), 11 * k);
    EXPECT_DOUBLE_EQ(label["urx"].get<double>(), 2 * k + 4.5 * k);
    EXPECT_DOUBLE_EQ(label["ury"].get<double>(), 11 * k + 298 * k);
  }
}

TEST_F(PdfGeneratorTest, AnExistingTargetFailsThePlay) {
  const Imposition imposition(twoA5OnA4().build().parameters());
  const std::string target = (fs::current_path() / "exists.pdf").string();
  // The stream is a temporary, so the file is written and closed before the generator runs.
  std::ofstream(target) << "old";
  // Accepts an exception of whatever type; the check is that the run does not finish normally.
  EXPECT_ANY_THROW(PdfGenerator(*wrapper).generateWith(imposition, File(target)));
}

}  // namespace
