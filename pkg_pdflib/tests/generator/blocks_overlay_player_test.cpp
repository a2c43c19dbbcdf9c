/*
 * Plays Blocks tokens written as JSON and compares the engine calls that open the block container
 * and draw the optional overlay. playOnPage reads a Page and hands it over as parent, then the
 * Blocks token is played under it, with fonts and flags taken from the shared controller. The
 * overlay tests cut the log at the first PDF_save, which drops the calls that build the blocks and
 * leaves only the drawing. Their expectations are ordered lists, so a change in drawing order
 * fails them even if the page would look the same.
 */
#include "pkg_pdflib/generator/blocks_overlay_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing_test_support.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using BlocksPlayerTest = DrawingPlayersTest;

// Blocks on a page, the page itself never played.
class BlocksOnPageTest : public BlocksPlayerTest {
 protected:
  // Only a raw pointer to the page goes into play, so page_ keeps the parent alive for the rest of
  // the test.
  TokenPtr playOnPage(const std::string& blocks) {
    page_ =
        read(R"js({"type": "Page", "width": 595, "height": 842, "options": "topdown=false"})js");
    return play(blocks, page_.get());
  }
  TokenPtr page_;
};

TEST_F(BlocksOnPageTest, OpensItsContainerAndDrawsNothingUnasked) {
  // Fixes the result of PDF_poca_new at 12, so the new handle can be told apart from the container
  // 3 that is already registered.
  setup.engine.setNumber("PDF_poca_new", 12);
  controller.dictData().pocaContainers = {3};
  playOnPage(R"js({"type": "Blocks", "children": []})js");
  // The new container is appended after those present, and it also becomes the one that blocks are
  // added to.
  EXPECT_THAT(controller.dictData().pocaContainers, ElementsAre(3, 12));
  EXPECT_EQ(controller.dictData().blocksContainer, 12);
  EXPECT_EQ(calls().back(), "PDF_poca_new(#1, \"containertype=dict usage=blocks\")");
}

TEST_F(BlocksOnPageTest, LayoutOutlinesEachKindInItsColour) {
  controller.dictData().fonts["Helvetica"] = 4;
  playOnPage(R"js({"type": "Blocks", "showlayout": true, "fontname": "Helvetica", "children": [
      {"type": "Textblock", "name": "address", "llx": 50, "lly": 700, "urx": 250, "ury": 760},
      {"type": "Infoblock", "name": "info_1", "llx": 0, "lly": 0, "urx": 10, "ury": 20}]})js");
  auto all = calls();
  // If no PDF_save was logged, this empties the list and the comparison below fails.
  all.erase(all.begin(), std::find(all.begin(), all.end(), "PDF_save(#1)"));
  // Builds the calls of one kind of block. The colours and the save and restore pair are expected
  // even when there is no box of that kind.
  const auto group = [](const std::string& rgb, std::vector<std::string> boxes) {
    std::vector<std::string> calls{"PDF_save(#1)", "PDF_setlinewidth(#1, 0.75)",
                                   "PDF_setcolor(#1, \"stroke\", \"rgb\", " + rgb + ", 1.0)",
                                   "PDF_setcolor(#1, \"fill\", \"rgb\", " + rgb + ", 1.0)"};
    calls.insert(calls.end(), boxes.begin(), boxes.end());
    calls.push_back("PDF_restore(#1)");
    return calls;
  };
  std::vector<std::string> expected{"PDF_save(#1)", "PDF_setfont(#1, 4, 10.0)"};
  // The groups come in a fixed order and not in that of the children: the Infoblock is listed
  // second but drawn before the Textblock. A label stands 3 to the right of the left edge and 13
  // below the upper one, so the box from 50 to 250 and 700 to 760 gets its name at 53, 747.
  for (const auto& calls :
       {group("0.0, 0.31, 1.0", {}),
        group("1.0, 0.5, 0.5",
              {"PDF_moveto(#1, 0.0, 0.0)", "PDF_lineto(#1, 0.0, 20.0)",
               "PDF_lineto(#1, 10.0, 20.0)", "PDF_lineto(#1, 10.0, 0.0)",
               "PDF_closepath_stroke(#1)", "PDF_show_xy(#1, \"info_1\", 3.0, 7.0)"}),
        group("1.0, 0.22, 0.22",
              {"PDF_moveto(#1, 50.0, 700.0)", "PDF_lineto(#1, 50.0, 760.0)",
               "PDF_lineto(#1, 250.0, 760.0)", "PDF_lineto(#1, 250.0, 700.0)",
               "PDF_closepath_stroke(#1)", "PDF_show_xy(#1, \"address\", 53.0, 747.0)"}),
        group("0.0, 0.5, 0.0", {})}) {
    expected.insert(expected.end(), calls.begin(), calls.end());
  }
  expected.push_back("PDF_restore(#1)");
  EXPECT_THAT(all, ElementsAreArray(expected));
}

TEST_F(BlocksOnPageTest, PageBoxLinesCrossThePageBeforeTheOutlines) {
  controller.dictData().fonts["Helvetica"] = 4;
  playOnPage(R"js({"type": "Blocks", "showpageboxes": true, "showlayout": true,
      "fontname": "Helvetica", "children": [
      {"type": "Pdfblock", "name": "block_1", "llx": 10, "lly": 20, "urx": 300, "ury": 400}]})js");
  auto all = calls();
  all.erase(all.begin(), std::find(all.begin(), all.end(), "PDF_save(#1)"));
  // The page box lines take 17 calls, and the next three open the layout, which is enough to prove
  // the order. A shorter log would be padded with empty texts and fail.
  all.resize(20);
  // Each edge of the block is extended over the page: x = 10 and x = 300 run from 0 to the height
  // 842, y = 20 and y = 400 from 0 to the width 595.
  EXPECT_THAT(
      all,
      ElementsAre("PDF_save(#1)", "PDF_setlinewidth(#1, 0.5669291338582678)",
                  "PDF_set_graphics_option(#1, \"linecap=2\")",
                  "PDF_setcolor(#1, \"stroke\", \"cmyk\", 0.0, 0.0, 1.0, 0.5)",
                  "PDF_moveto(#1, 10.0, 0.0)", "PDF_lineto(#1, 10.0, 842.0)", "PDF_stroke(#1)",
                  "PDF_moveto(#1, 300.0, 0.0)", "PDF_lineto(#1, 300.0, 842.0)", "PDF_stroke(#1)",
                  "PDF_moveto(#1, 0.0, 20.0)", "PDF_lineto(#1, 595.0, 20.0)", "PDF_stroke(#1)",
                  "PDF_moveto(#1, 0.0, 400.0)", "PDF_lineto(#1, 595.0, 400.0)", "PDF_stroke(#1)",
                  "PDF_restore(#1)", "PDF_save(#1)", "PDF_setfont(#1, 4, 10.0)", "PDF_save(#1)"));
}

TEST_F(BlocksOnPageTest, FailuresOfTheOverlay) {
  // The page read by playOnPage says topdown=false, and the play still fails, so it is the
  // controller's flag that decides.
  controller.topdown = true;
  try {
    playOnPage(R"js({"type": "Blocks"})js");
    FAIL() << "blocks on a top-down page";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "When creating poca blocks, the page must have the 'topdown=false' option set.");
  }
  // Must be switched back, or the next play would stop at the same check and never reach the font
  // lookup.
  controller.topdown = false;
  try {
    playOnPage(R"js({"type": "Blocks", "showlayout": true, "fontname": "Missing"})js");
    FAIL() << "an overlay without its font";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Font 'Missing' not defined");
  }
  // This parent carries no width or height, which the page box lines need. It is passed to play
  // directly because playOnPage would supply a Page.
  auto layer = read(R"js({"type": "Layer", "name": "x"})js");
  EXPECT_THROW(play(R"js({"type": "Blocks", "showpageboxes": true})js", layer.get()),
               std::invalid_argument);
}

}  // namespace
