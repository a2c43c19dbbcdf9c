// Drawing players through our real engine: the option lists they write are
// accepted, and the rendered pages show the colours, opacities, frames and
// clips where the script puts them.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_player_support.h"
#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_interfaces/i_token_factory.h"

namespace fs = std::filesystem;

namespace {

using namespace engine_players;

std::string output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"),
                                             pclose);
  std::string text;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr) text += buffer;
  return text;
}

class DrawingRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_players::engineBuilt());
    std::string pattern = (fs::temp_directory_path() / "drawingXXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    file_ = folder_ + "/drawing.pdf";
    wrapper_ = std::make_unique<PdflibWrapper>(false);
    controller_ = std::make_unique<ScriptController>(*wrapper_);
    controller_->topdown = false;
    ASSERT_EQ(wrapper_->begin_document(file_, ""), 1);
  }
  void TearDown() override {
    controller_.reset();
    wrapper_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Plays the tokens of a JSON list on a new page of the given size.
  void page(double width, double height, const std::string& tokens) {
    wrapper_->begin_page_ext(width, height, "");
    const ScriptJson list = ScriptJson::parse(tokens);
    TokenList players;
    {
      TokenFactoryScope scope(controller_->tokenFactory());
      players = IToken::childrenFromJson(list);
    }
    for (const TokenPtr& player : players) {
      player->parent = holder_.get();
      dynamic_cast<TokenPlayer&>(*player).doPlay();
    }
    wrapper_->end_page_ext("");
  }
  void holdBy(const std::string& json) {
    TokenFactoryScope scope(controller_->tokenFactory());
    holder_ = controller_->tokenFactory().fromJson(ScriptJson::parse(json));
  }
  std::string finish() {
    wrapper_->end_document();
    return file_;
  }

  std::string folder_;
  std::string file_;
  std::unique_ptr<PdflibWrapper> wrapper_;
  std::unique_ptr<ScriptController> controller_;
  TokenPtr holder_;
};

TEST_F(DrawingRenderTest, ColoursOpacityFramesAndClipsLandWhereTheScriptPutsThem) {
  // 1: a CMYK fill stays process cyan.
  page(100, 100, R"js([{"type": "Rectangle", "llx": 0, "lly": 0, "urx": 100, "ury": 100,
      "children": [{"type": "Fill", "color": "cmyk(1, 0, 0, 0)"}]}])js");
  // 2: a half-transparent RGB red and, beside it, an opaque one; a dashed
  //    black outline through a stroke-and-fill context.
  page(200, 100, R"js([
      {"type": "Rectangle", "llx": 0, "lly": 0, "urx": 100, "ury": 100,
       "children": [{"type": "Fill", "alpha": 0.5, "color": "#FF0000"}]},
      {"type": "Rectangle", "llx": 100, "lly": 0, "urx": 200, "ury": 100,
       "children": [{"type": "Fill", "color": "rgb(255, 0, 0)"}]},
      {"type": "Strokefillcontext", "children": [
        {"type": "Stroke", "color": "#000000", "weight": 4, "dashArray": "20 20"},
        {"type": "Line", "llx": 0, "lly": 50, "urx": 200, "ury": 50}]}])js");
  // 3: a magenta frame of 10 points inside a 100 by 100 box with a yellow
  //    background inside it.
  holdBy(R"js({"type": "Svg", "width": 100, "height": 100})js");
  page(100, 100, R"js([{"type": "Border", "borderColor": "cmyk(0, 1, 0, 0)",
      "borderThickness": 10, "fillColor": "cmyk(0, 0, 1, 0)", "fillAlpha": 1}])js");
  holder_.reset();
  // 4: a clipping ellipse at the centre lets a black page-wide fill through
  //    only inside it.
  page(100, 100, R"js([{"type": "Save", "children": [
      {"type": "Ellipse", "x": 50, "y": 50, "radiusx": 20, "radiusy": 10, "clip": true},
      {"type": "Rectangle", "llx": 0, "lly": 0, "urx": 100, "ury": 100,
       "children": [{"type": "Fill", "color": "#000000"}]}]}])js");
  const std::string pdf = finish();
  EXPECT_EQ(controller_->graphicsDepth, 0);

  const std::string inks = output("gs -q -o - -sDEVICE=inkcov -dFirstPage=1 -dLastPage=1 " + pdf);
  double c = -1, m = -1, y = -1, k = -1;
  ASSERT_EQ(std::sscanf(inks.c_str(), "%lf %lf %lf %lf", &c, &m, &y, &k), 4) << inks;
  EXPECT_GT(c, 0.99);
  EXPECT_EQ(m + y + k, 0.0) << inks;

  const Raster transparent(pdf, 2);
  const Rgb halfRed = transparent.at(20, 20);
  EXPECT_EQ(halfRed.r, 255);
  EXPECT_NEAR(halfRed.g, 128, 2);
  EXPECT_NEAR(halfRed.b, 128, 2);
  EXPECT_EQ(transparent.at(150, 20), (Rgb{255, 0, 0}));
  EXPECT_EQ(transparent.at(10, 50), (Rgb{0, 0, 0}));  // a dash
  EXPECT_EQ(transparent.at(30, 50), halfRed);         // a gap

  const Raster framed(pdf, 3);
  const Rgb magenta = framed.at(2, 50);
  EXPECT_GT(magenta.r, 200);
  EXPECT_LT(magenta.g, 80);
  EXPECT_EQ(framed.at(50, 2), magenta);
  EXPECT_EQ(framed.at(97, 50), magenta);
  EXPECT_EQ(framed.at(50, 97), magenta);
  const Rgb yellow = framed.at(50, 50);
  EXPECT_GT(yellow.r, 200);
  EXPECT_GT(yellow.g, 200);
  EXPECT_LT(yellow.b, 80);
  EXPECT_EQ(framed.at(12, 50), yellow);  // the background stays inside the frame

  const Raster clipped(pdf, 4);
  EXPECT_EQ(clipped.at(50, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(clipped.at(65, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(clipped.at(50, 65), (Rgb{255, 255, 255}));
  EXPECT_EQ(clipped.at(10, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(clipped.at(90, 90), (Rgb{255, 255, 255}));
}

}  // namespace
