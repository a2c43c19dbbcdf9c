// Text flows played through our real engine, read back with pdftotext.

#include <stdio.h>
#include <stdlib.h>

#include <charconv>
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "engine_player_support.h"
#include "pkg_pdflib/generator/text_flow_players.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_interfaces/i_token_factory.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;

namespace {

struct Word {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

double number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The words of the first page with their boxes (y measured from the top).
std::vector<Word> words(const std::string& pdf) {
  const std::string xml = run("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  static const std::regex word(
      R"rx(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)rx");
  std::vector<Word> found;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    found.push_back({m[5], number(m[1]), number(m[2]), number(m[3]), number(m[4])});
  }
  return found;
}

Word find(const std::vector<Word>& all, const std::string& text) {
  for (const Word& w : all) {
    if (w.text == text) return w;
  }
  ADD_FAILURE() << "no word " << text;
  return {};
}

class TextFlowEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_players::engineBuilt());
    std::string pattern = (fs::temp_directory_path() / "textflowsXXXXXX").string();
    folder = mkdtemp(pattern.data());
    wrapper = std::make_unique<PdflibWrapper>(false);
    controller = std::make_unique<ScriptController>(*wrapper);
  }
  void TearDown() override {
    controller.reset();
    wrapper.reset();
    if (!folder.empty()) fs::remove_all(folder);
  }

  // A page of 595 by 842 points (bottom-up unless asked otherwise) with the font Arial loaded as
  // the font loader would, the tokens played on it.
  std::string play(const std::vector<TokenPtr>& tokens, bool topdown = false) {
    const std::string file = folder + "/text.pdf";
    EXPECT_GE(wrapper->begin_document(file, ""), 0);
    wrapper->begin_page_ext(595, 842, topdown ? "topdown=true" : "topdown=false");
    controller->dictData().mediaBox = MediaBox(0, 0, 595, 842);
    controller->dictData().fonts["Arial"] = wrapper->load_font("Arial", "unicode", "");
    controller->dictData().fontEncodings["Arial"] = "unicode";
    for (const TokenPtr& token : tokens) {
      TokenFactoryScope scope(controller->tokenFactory());
      TokenPtr player = controller->tokenFactory().fromJson(token->toJson());
      dynamic_cast<TokenPlayer&>(*player).doPlay();
    }
    wrapper->end_page_ext("");
    wrapper->end_document();
    return file;
  }

  std::string folder;
  std::unique_ptr<PdflibWrapper> wrapper;
  std::unique_ptr<ScriptController> controller;
};

TEST_F(TextFlowEngineTest, MarkupWithStylesIsSetIntoTheBox) {
  controller->dictData().stylesheet =
      "h1 {fontname=Arial fontsize=20 encoding=unicode} "
      "p {fontname=Arial fontsize=10 encoding=unicode}";
  auto flow = std::make_shared<Textflow>(
      TokenList{std::make_shared<Cdata>("<h1>Pakbon</h1>"),
                std::make_shared<Cdata>("<p>Filiaal &amp; Co &lt;3 caf\u00E9</p>")},
      50, 700, 300, 800, std::nullopt, "fontname=Arial fontsize=10 encoding=unicode");
  flow->name = "kop";
  const std::string pdf = play({flow});

  const std::string text = run("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(text.find("Pakbon"), std::string::npos) << text;
  EXPECT_NE(text.find("Filiaal & Co <3 caf\u00E9"), std::string::npos) << text;
  const auto all = words(pdf);
  const Word title = find(all, "Pakbon"), line = find(all, "Filiaal");
  EXPECT_NEAR(title.xMin, 50, 0.5);
  EXPECT_GE(title.yMin, 842 - 800 - 0.5);
  EXPECT_LT(title.yMin, line.yMin);  // the paragraph follows the title
  EXPECT_GT(title.yMax - title.yMin, 1.6 * (line.yMax - line.yMin));  // 20 against 10 points
  EXPECT_TRUE(controller->dictData().textflows.contains("kop"));
}

TEST_F(TextFlowEngineTest, TextframeKeepsItsTextInsideIndentsAndBorder) {
  auto border = std::make_shared<Border>("#000000", 2);
  auto frame =
      std::make_shared<Textframe>(TokenList{border, std::make_shared<Cdata>("Binnen de rand")}, 300,
                                  100, "page_width / 2 - 97.5", 100, "verticalalign=bottom");
  frame->indentLeft = 5;
  frame->textoptions = "fontname=Arial fontsize=12 encoding=unicode";
  // A second, turned by a quarter about its origin.
  auto turned = std::make_shared<Textframe>(TokenList{std::make_shared<Cdata>("Gedraaid")}, 100,
                                            300, 200, 50, std::nullopt);
  turned->rotate = 90;
  turned->textoptions = "fontname=Arial fontsize=12 encoding=unicode";
  const auto all = words(play({frame, turned}));

  const Word inside = find(all, "Binnen");
  EXPECT_NEAR(inside.xMin, 300 + 5 + 2, 0.5);
  EXPECT_LE(find(all, "rand").xMax, 300 + 200 - 2);
  // The bottom of the fitting box lies 2 points above the frame's bottom.
  EXPECT_LE(inside.yMax, 842 - 100 - 2 + 3);  // descenders below the baseline
  EXPECT_GT(inside.yMax, 842 - 100 - 2 - 12);

  const Word up = find(all, "Gedraaid");
  EXPECT_GT(up.yMax - up.yMin, up.xMax - up.xMin);
  EXPECT_LE(up.xMax, 100 + 0.5);  // turned left of its origin
}

// Coordinates computed from what the engine knows: the whole variable context
// (page, fonts, matchboxes, named text flows) is built from the real engine.
TEST_F(TextFlowEngineTest, ScriptedCoordinatesReadTheEngineFacts) {
  const std::string options = "fontname=Arial fontsize=12 encoding=unicode";
  auto first = std::make_shared<Textflow>(TokenList{std::make_shared<Cdata>("Eerste")}, 50, 700,
                                          300, 800, std::nullopt, options);
  first->name = "kop";
  auto second =
      std::make_shared<Textflow>(TokenList{std::make_shared<Cdata>("Tweede")}, "page_width / 2",
                                 "textflow_kop_boxlinecount * 100", "page_width - 50",
                                 "200 + font_Arial_capheight * 0", std::nullopt, options);
  const auto all = words(play({first, second}));
  const Word word = find(all, "Tweede");
  EXPECT_NEAR(word.xMin, 297.5, 0.5);
  EXPECT_GE(word.yMin, 842 - 200 - 0.5);  // the box from 100 to 200
  EXPECT_LE(word.yMax, 842 - 100);
}

// On a top-down page the frame hangs from its origin and indentTop measures
// from the frame's top edge.
TEST_F(TextFlowEngineTest, TopDownPageMeasuresTheIndentFromTheTop) {
  auto frame = std::make_shared<Textframe>(TokenList{std::make_shared<Cdata>("<p>Boven</p>")},
                                           28.34645669291339, 28.34645669291339, 538.5826771653544,
                                           42.51968503937008, "firstlinedist=capheight");
  frame->indentTop = 10;
  frame->textoptions = "fontname=Arial fontsize=12 encoding=unicode";
  const Word word = find(words(play({frame}, true)), "Boven");
  EXPECT_NEAR(word.xMin, 28.35, 0.5);
  // The capitals start 10 points below the frame's top; the word box reaches
  // up to the ascender.
  EXPECT_NEAR(word.yMin, 28.35 + 10 + 12 * (0.729 - 0.905), 1.0);
}

}  // namespace
