/*
 * Plays Border tokens inside a holder and compares the strokes, fills and graphics states sent to
 * the engine. The holder is read from JSON and gives the frame its width and height, while the
 * Border gives thickness, colour and opacity, for the whole frame or per side. Sides are drawn in
 * the order top, bottom, left, right, and each line runs along the middle of its own thickness. In
 * these coordinates the top side is the one with the small y. The log grows with each play, so
 * tests that play twice clear it in between.
 */
#include "pkg_pdflib/generator/border_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing_test_support.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class BorderPlayerTest : public DrawingPlayersTest {
 protected:
  // Plays a Border held by a token of the given JSON map (never played itself).
  void playBorder(const std::string& border, const std::string& holder) {
    // Stored in the fixture because play receives only a raw pointer to the holder.
    holder_ = read(holder);
    play(border, holder_.get());
  }
  TokenPtr holder_;
};

const std::string kSvg = R"js({"type": "Svg", "width": 595, "height": 842})js";

// Gives the five calls of one visible side. The colour is the already quoted colour space with its
// four values, and each point is written as "x, y".
std::vector<std::string> side(const std::string& color, const std::string& width,
                              const std::string& from, const std::string& to) {
  return {"PDF_setcolor(#1, \"stroke\", " + color + ")", "PDF_setlinewidth(#1, " + width + ")",
          "PDF_moveto(#1, " + from + ")", "PDF_lineto(#1, " + to + ")", "PDF_stroke(#1)"};
}

TEST_F(BorderPlayerTest, FourSidesOfOneColourWithoutOpacity) {
  playBorder(R"js({"type": "Border", "borderColor": "cmyk(1, 0, 0, 0)",
                 "borderThickness": 22.67716535433071})js",
             kSvg);
  std::vector<std::string> expected{"PDF_save(#1)", "PDF_set_graphics_option(#1, \"linejoin=0\")",
                                    "PDF_set_graphics_option(#1, \"linecap=0\")"};
  const std::string cmyk = "\"cmyk\", 1.0, 0.0, 0.0, 0.0";
  // Top and bottom run over the full width, left and right only between them, so the corners are
  // not painted twice. The ends show that the thickness is rounded to six places first: 22.677165
  // / 2 = 11.3385825, and 842 - 11.3385825 = 830.6614175, logged as 830.661418. The unrounded
  // thickness would have given 830.661417.
  for (const auto& lines :
       {side(cmyk, "22.677165", "0.0, 11.338583", "595.0, 11.338583"),
        side(cmyk, "22.677165", "0.0, 830.661418", "595.0, 830.661418"),
        side(cmyk, "22.677165", "11.338583, 22.677165", "11.338583, 819.322835"),
        side(cmyk, "22.677165", "583.661418, 22.677165", "583.661418, 819.322835")}) {
    expected.insert(expected.end(), lines.begin(), lines.end());
  }
  expected.push_back("PDF_restore(#1)");
  EXPECT_THAT(calls(), ElementsAreArray(expected));
}

TEST_F(BorderPlayerTest, OpacityStatesAndSkippedSides) {
  setup.engine.setNumber("PDF_create_gstate", 6);
  playBorder(R"js({"type": "Border", "borderColor": "#000000", "borderThickness": 2,
                 "borderThicknessLeft": 0, "borderAlpha": 1})js",
             R"js({"type": "Svg", "width": 100, "height": 50})js");
  const auto all = calls();
  // Each drawn side asks for its own opacity state, even for the full opacity 1. The left side has
  // thickness 0 and asks for none.
  EXPECT_EQ(std::count(all.begin(), all.end(), "PDF_create_gstate(#1, \"opacitystroke=1.0\")"), 3);
  EXPECT_EQ(std::count(all.begin(), all.end(), "PDF_stroke(#1)"), 3);
  // The top side still runs the full width; the right side between top and bottom.
  EXPECT_THAT(all, testing::Contains("PDF_lineto(#1, 100.0, 1.0)"));
  // The right line stands at 100 - 2 / 2 = 99 and starts at y = 2, just where the top side ends.
  EXPECT_THAT(all, testing::Contains("PDF_moveto(#1, 99.0, 2.0)"));
  // This is where a left side of thickness 0 would have started, so its absence shows that the
  // side was skipped.
  EXPECT_THAT(all, testing::Not(testing::Contains("PDF_moveto(#1, 0.0, 2.0)")));
}

TEST_F(BorderPlayerTest, BackgroundInsideTheFrameAndColoursPerSide) {
  setup.engine.setNumber("PDF_create_gstate", 6);
  // The general colour is empty here, so the sides can only get their colours from the four
  // separate settings.
  playBorder(R"js({"type": "Border", "fillColor": "#FFFF00", "fillAlpha": 0.3,
                 "borderColor": "", "borderThickness": 2,
                 "borderColorTop": "#FF0000", "borderColorBottom": "#00FF00",
                 "borderColorLeft": "#0000FF", "borderColorRight": "#000000"})js",
             R"js({"type": "Svg", "width": 100, "height": 50})js");
  const auto all = calls();
  // Skips the save and the two line options. The background is inset by the full thickness of 2,
  // so in a holder of 100 by 50 it covers 2 to 98 and 2 to 48.
  EXPECT_THAT(std::vector(all.begin() + 3, all.begin() + 12),
              ElementsAre("PDF_create_gstate(#1, \"opacityfill=0.3\")", "PDF_set_gstate(#1, 6)",
                          "PDF_setcolor(#1, \"fill\", \"rgb\", 1.0, 1.0, 0.0, 0.0)",
                          "PDF_moveto(#1, 2.0, 2.0)", "PDF_lineto(#1, 98.0, 2.0)",
                          "PDF_lineto(#1, 98.0, 48.0)", "PDF_lineto(#1, 2.0, 48.0)",
                          "PDF_lineto(#1, 2.0, 2.0)", "PDF_fill(#1)"));
  std::vector<std::string> colours;
  // Collects the stroke colours in the order sent, which ties each of the four colours to its side
  // and proves the drawing order.
  for (const auto& call : all) {
    if (call.starts_with("PDF_setcolor(#1, \"stroke\"")) colours.push_back(call);
  }
  EXPECT_THAT(colours, ElementsAre("PDF_setcolor(#1, \"stroke\", \"rgb\", 1.0, 0.0, 0.0, 0.0)",
                                   "PDF_setcolor(#1, \"stroke\", \"rgb\", 0.0, 1.0, 0.0, 0.0)",
                                   "PDF_setcolor(#1, \"stroke\", \"rgb\", 0.0, 0.0, 1.0, 0.0)",
                                   "PDF_setcolor(#1, \"stroke\", \"rgb\", 0.0, 0.0, 0.0, 0.0)"));

  // Without this the calls of the first play would still be in the log, and the exact list below
  // could not match.
  setup.engine.clearLog();
  playBorder(R"js({"type": "Border", "fillColor": "#FFFF00", "borderColor": "#000000",
                 "borderThickness": 0})js",
             R"js({"type": "Svg", "width": 100, "height": 50})js");
  // No background without its opacity, no sides of thickness 0.
  EXPECT_THAT(calls(),
              ElementsAre("PDF_save(#1)", "PDF_set_graphics_option(#1, \"linejoin=0\")",
                          "PDF_set_graphics_option(#1, \"linecap=0\")", "PDF_restore(#1)"));
}

TEST_F(BorderPlayerTest, TopDownPagesMoveTheFrameExceptInTextFrames) {
  controller.topdown = true;
  // With a thickness of 0 no side is drawn, so the log is reduced to the calls that set up and
  // close the frame.
  const std::string border =
      R"js({"type": "Border", "borderColor": "#000000", "borderThickness": 0})js";
  playBorder(border, R"js({"type": "Svg", "width": 100, "height": 50})js");
  // The frame is shifted by minus the height of its holder, here 50, as the last step before the
  // final call.
  EXPECT_EQ(calls().end()[-2], "PDF_translate(#1, 0.0, -50.0)");
  setup.engine.clearLog();
  playBorder(border, R"js({"type": "Textframe", "width": 100, "height": 50})js");
  EXPECT_THAT(calls(), testing::Not(testing::Contains(testing::StartsWith("PDF_translate"))));
}

TEST_F(BorderPlayerTest, SpotColouredSidesUseFullTint) {
  // The registered handle 8 is what the engine gets as the first colour value, followed by the
  // tint 1.0. The other sides have thickness 0, which leaves only the top one.
  controller.dictData().spotColors["HKS 43"] = 8;
  playBorder(R"js({"type": "Border", "borderColor": "HKS 43", "borderThickness": 1,
                 "borderThicknessBottom": 0, "borderThicknessLeft": 0,
                 "borderThicknessRight": 0})js",
             kSvg);
  EXPECT_THAT(calls(),
              testing::Contains("PDF_setcolor(#1, \"stroke\", \"spot\", 8.0, 1.0, 0.0, 0.0)"));
}

TEST_F(BorderPlayerTest, AHolderWithoutASizeFails) {
  // The Layer in this JSON has neither width nor height, and the border cannot be placed without
  // them.
  EXPECT_THROW(
      playBorder(R"js({"type": "Border", "borderColor": "#000000", "borderThickness": 1})js",
                 R"js({"type": "Layer", "name": "x"})js"),
      std::invalid_argument);
}

}  // namespace
