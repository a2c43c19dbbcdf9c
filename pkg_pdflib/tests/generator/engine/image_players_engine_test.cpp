// Image, Svg, Templateimage and Templatetext players through our real
// engine: the option lists they write are accepted, the rendered pages show
// the pictures where the script puts them, SVG stays vector, the image query
// family reads the engine's answers, and block filling fills or reports.
// The pictures are made by Ghostscript.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_player_support.h"
#include "ferrowin_test/run_command.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_interfaces/i_token_factory.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;
using ferrowin_test::run;
using namespace engine_players;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Colours of scaled pictures may be a step off.
bool near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kWhite{255, 255, 255};

// The object numbers of the images `pdfimages -list` finds, one per use.
std::vector<std::string> imageObjects(const std::string& pdf) {
  std::istringstream lines(run("pdfimages -list '" + pdf + "'"));
  std::vector<std::string> objects;
  std::string line;
  for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
  }
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    for (int column = 0; column < 11 && words >> word; ++column) {
    }
    objects.push_back(word);
  }
  return objects;
}

class ImagePlayersEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engineBuilt());
    std::string pattern = (fs::temp_directory_path() / "imageplayXXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    // 64 x 48: red and green above, blue and yellow below.
    picture_ = folder_ + "/quadrants.png";
    run("gs -q -dSAFER -sDEVICE=png16m -r72 -g64x48 -o '" + picture_ +
        "' -c '1 0 0 setrgbcolor 0 24 32 24 rectfill 0 1 0 setrgbcolor 32 24 32 24 rectfill "
        "0 0 1 setrgbcolor 0 0 32 24 rectfill 1 1 0 setrgbcolor 32 0 32 24 rectfill showpage'");
    black_ = folder_ + "/black.png";
    run("gs -q -dSAFER -sDEVICE=png16m -r72 -g8x8 -o '" + black_ + "' -c 'showpage'");
    // 200 x 100 CSS pixels: red left half, blue right half, words below.
    svg_ = folder_ + "/drawing.svg";
    std::ofstream(svg_) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
  <rect x="100" y="0" width="100" height="100" fill="#0000ff"/>
  <text x="10" y="92" font-family="Liberation Sans" font-size="14">Vector words</text>
</svg>
)";
  }
  void TearDown() override {
    controller_.reset();
    wrapper_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // A document written straight through the wrapper, the tokens played one
  // page at a time.
  void beginDocument(bool topdown) {
    file_ = folder_ + "/players.pdf";
    wrapper_ = std::make_unique<PdflibWrapper>(false);
    controller_ = std::make_unique<ScriptController>(*wrapper_);
    controller_->topdown = topdown;
    ASSERT_EQ(wrapper_->begin_document(file_, ""), 1);
  }
  void play(const std::string& tokens) {
    const ScriptJson list = ScriptJson::parse(tokens);
    TokenList players;
    {
      TokenFactoryScope scope(controller_->tokenFactory());
      players = IToken::childrenFromJson(list);
    }
    for (const TokenPtr& player : players) dynamic_cast<TokenPlayer&>(*player).doPlay();
  }

  std::string folder_, picture_, black_, svg_, file_;
  std::unique_ptr<PdflibWrapper> wrapper_;
  std::unique_ptr<ScriptController> controller_;
};

}  // namespace

TEST_F(ImagePlayersEngineTest, ANamedImageIsLoadedOnceAndItsQueriesAndMatchboxesAreAnswered) {
  beginDocument(false);
  wrapper_->begin_page_ext(300, 200, "");
  // The second image of the name shows the first one's picture, fitted
  // (fitmethod=auto) into its smaller box.
  play(R"js([
      {"type": "Image", "name": "logo", "filename": ")js" +
       picture_ + R"js(",
       "x": 10, "y": 20, "width": 100, "height": 50},
      {"type": "Image", "name": "logo", "filename": ")js" +
       black_ + R"js(",
       "x": 150, "y": 20, "width": 32, "height": 24}])js");
  ScriptableVariable variable(*controller_);
  const ScriptJson& context = variable.getContext();
  EXPECT_EQ(context["image_logo_imagewidth"], 64.0);
  EXPECT_EQ(context["image_logo_imageheight"], 48.0);
  EXPECT_EQ(context["image_logo_transparent"], 0.0);
  EXPECT_EQ(context["image_logo_imagetype"], "png");
  EXPECT_EQ(context["image_logo_filename"], picture_);
  // Match boxes answer in the page's coordinates, where the player's own
  // moves of the origin are undone again.
  EXPECT_EQ(context["matchbox_logo_1_x1"], 10.0);
  EXPECT_EQ(context["matchbox_logo_1_y3"], 68.0);
  EXPECT_EQ(context["matchbox_logo_2_x3"], 182.0);
  EXPECT_EQ(context["matchbox_logo_2_height"], 24.0);
  wrapper_->end_page_ext("");
  wrapper_->end_document();

  // Both placements show one embedded image.
  const std::vector<std::string> objects = imageObjects(file_);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0], objects[1]);
  const Raster page(file_, 1);
  EXPECT_EQ(page.at(20, 60), kRed);
  EXPECT_EQ(page.at(65, 25), kYellow);
  EXPECT_EQ(page.at(90, 40), kWhite);  // auto keeps the smaller image at its size
  EXPECT_PRED2(near, page.at(155, 40), kRed);
  EXPECT_PRED2(near, page.at(178, 22), kYellow);
}

TEST_F(ImagePlayersEngineTest, ABorderInsetsTheImageOnATopDownPage) {
  beginDocument(true);
  wrapper_->begin_page_ext(200, 200, "topdown=true");
  // The box: 10..110 across, its bottom at 70 from the top; the border of
  // 5 (left) and 2 leaves 93 x 46 from (15, 68) upwards for the image,
  // shown half opaque; the border keeps its own opacity.
  play(R"js([{"type": "Image", "filename": ")js" + picture_ + R"js(",
      "x": 10, "y": 70, "width": 100, "height": 50, "options": "fitmethod=meet", "alpha": 0.5,
      "children": [{"type": "Border", "borderColor": "#000000", "borderThickness": 2,
                    "borderThicknessLeft": 5}]}])js");
  wrapper_->end_page_ext("");
  wrapper_->end_document();
  EXPECT_EQ(controller_->graphicsDepth, 0);

  // Met into 93 x 46: 61.3 x 46, from x 15 and from 132 to 178 above the
  // page's bottom edge.
  const Raster page(file_, 1);
  EXPECT_PRED2(near, page.at(25, 170), (Rgb{255, 128, 128}));
  EXPECT_PRED2(near, page.at(65, 170), (Rgb{128, 255, 128}));
  EXPECT_PRED2(near, page.at(25, 140), (Rgb{128, 128, 255}));
  EXPECT_PRED2(near, page.at(65, 140), (Rgb{255, 255, 128}));
  EXPECT_EQ(page.at(90, 150), kWhite);
  EXPECT_EQ(page.at(12, 150), (Rgb{0, 0, 0}));  // the left border
}

TEST_F(ImagePlayersEngineTest, SvgFitsIntoTheBorderedBoxAndStaysVector) {
  beginDocument(false);
  wrapper_->begin_page_ext(200, 200, "");
  // 150 x 75 points met into the 96 x 46 inside a border of 2: 92 x 46
  // from (12, 22). The same name twice: loaded once, placed twice.
  for (int i = 0; i < 2; ++i)
    play(R"js([{"type": "Svg", "name": " ", "filename": ")js" + svg_ + R"js(",
        "x": 10, "y": )js" +
         std::to_string(20 + 100 * i) + R"js(, "width": 100, "height": 50,
        "options": "fitmethod=meet",
        "children": [{"type": "Border", "borderColor": "#00ff00", "borderThickness": 2}]}])js");
  wrapper_->end_page_ext("");
  wrapper_->end_document();
  EXPECT_EQ(controller_->dictData().graphics.size(), 1u);

  EXPECT_TRUE(imageObjects(file_).empty());
  const std::string words = run("pdftotext '" + file_ + "' -");
  int found = 0;
  for (size_t at = words.find("Vector words"); at != std::string::npos;
       at = words.find("Vector words", at + 1))
    ++found;
  EXPECT_EQ(found, 2);  // both placements, as text
  const Raster page(file_, 1);
  for (int offset : {0, 100}) {
    EXPECT_EQ(page.at(30, 60 + offset), kRed) << offset;
    EXPECT_EQ(page.at(90, 60 + offset), kBlue) << offset;
    EXPECT_EQ(page.at(11, 50 + offset), kGreen) << offset;  // the border
    EXPECT_EQ(page.at(106, 50 + offset), kWhite) << offset;
  }
}

TEST_F(ImagePlayersEngineTest, TemplateImageAndTemplateTextFillTheBlocksOrReport) {
  // The template: an image block "photo" and a text block "address".
  auto photo = std::make_shared<Imageblock>("photo", 50, 50, 150, 150, FitOrientation::north);
  auto address = std::make_shared<Textblock>("address", 50, 200, 400, 250, FitOrientation::north);
  auto blocks = std::make_shared<Blocks>(TokenList{photo, address}, "", 10, std::nullopt);
  auto templatePage = std::make_shared<Page>(TokenList{blocks});
  templatePage->options = "";
  const std::string templateFile = folder_ + "/template.pdf";
  auto templateDocument = std::make_shared<Document>(TokenList{templatePage}, templateFile);

  auto load = std::make_shared<Loadtemplate>();
  load->name = "blocks";
  load->filename = templateFile;
  auto templates = std::make_shared<Templates>(TokenList{load});
  auto image = std::make_shared<Templateimage>();
  image->name = "photo";
  image->filename = picture_;
  image->fitoptions = ScriptValue("fitmethod=meet");
  auto misplaced = std::make_shared<Templateimage>();
  misplaced->name = "address";  // a text block
  misplaced->filename = picture_;
  auto text = std::make_shared<Templatetext>();
  text->name = "address";
  text->useBlock = true;
  text->textoptions = ScriptValue("fontname=Arial fontsize=14 encoding=unicode");
  text->children = {std::make_shared<Cdata>("<p>Main street 1</p>")};
  auto page =
      std::make_shared<Page>(TokenList{std::make_shared<Templatepage>(), image, misplaced, text});
  page->template_ = "blocks";
  page->options = "";
  const std::string filledFile = folder_ + "/filled.pdf";
  auto filled = std::make_shared<Document>(TokenList{templates, page}, filledFile);

  PdflibWrapper wrapper;
  auto controller = ScriptController::create(
      wrapper, std::make_shared<Pdflib>(TokenList{templateDocument, filled}));
  Events events;
  controller->addControllerListener(events);
  controller->addTaskListener(events);
  controller->doPlay();

  // The misplaced image is reported with the engine's message, then as
  // a block of the wrong type.
  const std::string wrongKind = "Block 'address' is not an image block";
  const std::string couldNot = "Could not place " + picture_ + " (block type wrong?)";
  EXPECT_THAT(events.errors(), ElementsAre("error " + wrongKind, "task " + wrongKind,
                                           "error " + couldNot, "task " + couldNot));
  EXPECT_THAT(run("pdftotext '" + filledFile + "' -"), HasSubstr("Main street 1"));
  // Met into the 100 x 100 block: 100 x 75 from (50, 50).
  const Raster raster(filledFile, 1);
  EXPECT_PRED2(near, raster.at(75, 110), kRed);
  EXPECT_PRED2(near, raster.at(125, 110), kGreen);
  EXPECT_PRED2(near, raster.at(75, 60), kBlue);
  EXPECT_PRED2(near, raster.at(125, 60), kYellow);
  EXPECT_EQ(raster.at(100, 140), kWhite);
}
