/*
 * Plays drawing-state tokens written as JSON against a recording fake engine and compares the
 * logged PDF_ calls, mostly as exact ordered lists. A test primes the handle that
 * PDF_create_gstate returns, plays a token through the fixture and reads calls(). The log grows
 * with each play, so a test that looks at plays separately clears it between them. Some effects
 * leave no engine call and are checked elsewhere: fill and stroke marks on the enclosing shape,
 * severe log records, stderr and exceptions.
 */
#include "pkg_pdflib/generator/drawing_state_players.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "pkg_core/kiv_logger.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using DrawingStatePlayersTest = DrawingPlayersTest;

// What one Stroke of weight 0.5669291338582678 sends, in order; the width is written with six
// decimals. The 5 is the handle primed for PDF_create_gstate, so a test using this list must prime
// 5. The token names no cap, join or miter limit, so the last three entries are defaults.
const char* kStrokeSettings[] = {
    "PDF_setlinewidth(#1, 0.566929)",
    "PDF_create_gstate(#1, \"opacitystroke=1.0\")",
    "PDF_set_gstate(#1, 5)",
    "PDF_setcolor(#1, \"stroke\", \"cmyk\", 0.0, 0.0, 0.0, 1.0)",
    "PDF_set_graphics_option(#1, \"linecap=0\")",
    "PDF_set_graphics_option(#1, \"linejoin=0\")",
    "PDF_set_graphics_option(#1, \"miterlimit=4.0\")",
};

TEST_F(DrawingStatePlayersTest, StrokefillcontextPaintsTheGatheredPathOnce) {
  setup.engine.setNumber("PDF_create_gstate", 5);
  std::vector<std::string> severe;
  // The listener writes to severe by reference, so severe is declared first and outlives the
  // subscription. It gathers across all three plays below.
  auto subscription = Logger::get("Strokefillcontext").listen([&](const LogRecord& record) {
    if (record.level == Level::SEVERE) severe.push_back(record.message);
  });
  const std::string lines =
      R"js({"type": "Line", "llx": 0, "lly": 0, "urx": 10, "ury": 0},
         {"type": "Line", "llx": 0, "lly": 5, "urx": 10, "ury": 5})js";
  play(R"js({"type": "Strokefillcontext", "children": [
           {"type": "Stroke", "color": "cmyk(0, 0, 0, 1)", "weight": 0.5669291338582678},)js" +
       lines + "]}");
  // Cap and join are expected twice: once right after the save and again among the Stroke's own
  // settings.
  std::vector<std::string> expected{"PDF_save(#1)", "PDF_set_graphics_option(#1, \"linecap=0\")",
                                    "PDF_set_graphics_option(#1, \"linejoin=0\")"};
  expected.insert(expected.end(), std::begin(kStrokeSettings), std::end(kStrokeSettings));
  // Both lines add only to the path, and a single PDF_stroke after the last one paints them
  // together.
  expected.insert(expected.end(), {"PDF_moveto(#1, 0.0, 0.0)", "PDF_lineto(#1, 10.0, 0.0)",
                                   "PDF_moveto(#1, 0.0, 5.0)", "PDF_lineto(#1, 10.0, 5.0)",
                                   "PDF_stroke(#1)", "PDF_restore(#1)"});
  EXPECT_THAT(calls(), ElementsAreArray(expected));
  EXPECT_EQ(controller.graphicsDepth, 0);

  setup.engine.clearLog();
  play(R"js({"type": "Strokefillcontext", "children": [
           {"type": "Fill", "color": "#FF0000"},
           {"type": "Stroke", "color": "cmyk(0, 0, 0, 1)", "weight": 1},)js" +
       lines + "]}");
  // The last call is the closing restore, so index -2 is the paint call. Fill and Stroke together
  // give one combined call instead of two.
  EXPECT_EQ(calls().end()[-2], "PDF_fill_stroke(#1)");
  EXPECT_TRUE(severe.empty());

  setup.engine.clearLog();
  // With neither Fill nor Stroke the path is gathered but not painted: the restore directly
  // follows the last lineto, and one severe record is logged.
  play(R"js({"type": "Strokefillcontext", "children": [)js" + lines + "]}");
  EXPECT_EQ(calls().end()[-2], "PDF_lineto(#1, 10.0, 5.0)");
  EXPECT_EQ(calls().back(), "PDF_restore(#1)");
  EXPECT_THAT(severe, ElementsAre("strokefill has nothing to do"));
}

TEST_F(DrawingStatePlayersTest, FillTakesItsOpacityFromTheColourAndMarksItsShape) {
  setup.engine.setNumber("PDF_create_gstate", 3);
  auto rectangle = play(R"js({"type": "Rectangle", "llx": 0, "lly": 0, "urx": 1, "ury": 1,
      "children": [{"type": "Fill", "alpha": 0.5, "color": "#FF0000"}]})js");
  // calls() builds a new vector each time, so the iterators below must come from this one copy.
  const auto all = calls();
  EXPECT_THAT(std::vector(all.begin() + 3, all.begin() + 6),
              ElementsAre("PDF_create_gstate(#1, \"opacityfill=0.5\")", "PDF_set_gstate(#1, 3)",
                          "PDF_setcolor(#1, \"fill\", \"rgb\", 1.0, 0.0, 0.0, 0.0)"));
  EXPECT_EQ(all.end()[-2], "PDF_fill(#1)");
  const auto& flags = dynamic_cast<const GraphicsFlags&>(*rectangle);
  EXPECT_TRUE(flags.mustFill());
  EXPECT_FALSE(flags.mustStroke());

  setup.engine.clearLog();
  // The colour's first two digits are its opacity: 0x80 is 128, and 128 / 255 = 0.501961. The
  // alpha of 1 does not replace it.
  play(R"js({"type": "Fill", "alpha": 1, "color": "#80FF0000"})js");
  EXPECT_EQ(calls().front(), "PDF_create_gstate(#1, \"opacityfill=0.501961\")");
}

TEST_F(DrawingStatePlayersTest, StrokeDashesOnlyForTwoNumbers) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"3 2", true}, {"3 2 1", false}, {"3,2", false}, {"", false}};
  for (const auto& [dash, dashed] : cases) {
    setup.engine.clearLog();
    setup.engine.setNumber("PDF_create_gstate", 7);
    // A new Line for each case, so a stroke mark left by an earlier one cannot satisfy the check.
    auto line = read(R"js({"type": "Line"})js");
    play(R"js({"type": "Stroke", "color": "#000000", "weight": 2, "linecap": "projecting",
             "linejoin": "bevel", "miterLimit": 7, "dashArray": ")js" +
             dash + "\"}",
         line.get());
    // The 7 in PDF_set_gstate is the primed handle, while the miter limit of 7.0 comes from the
    // token.
    std::vector<std::string> expected{
        "PDF_setlinewidth(#1, 2.0)",
        "PDF_create_gstate(#1, \"opacitystroke=1.0\")",
        "PDF_set_gstate(#1, 7)",
        "PDF_setcolor(#1, \"stroke\", \"rgb\", 0.0, 0.0, 0.0, 0.0)",
        "PDF_set_graphics_option(#1, \"linecap=2\")",
        "PDF_set_graphics_option(#1, \"linejoin=2\")",
        "PDF_set_graphics_option(#1, \"miterlimit=7.0\")",
    };
    // The whole list is matched, so a dash call in an undashed case fails as an extra element.
    if (dashed) expected.push_back("PDF_set_graphics_option(#1, \"dasharray={3 2}\")");
    EXPECT_THAT(calls(), ElementsAreArray(expected)) << dash;
    EXPECT_TRUE(dynamic_cast<const GraphicsFlags&>(*line).mustStroke());
  }
}

TEST_F(DrawingStatePlayersTest, FillAndStrokeMarkTheirGrandparentOrNothing) {
  auto circle = read(R"js({"type": "Circle"})js");
  auto save = read(R"js({"type": "Save"})js");
  // The Fill's parent is the Save, so its mark has to pass through to the Circle.
  save->parent = circle.get();
  play(R"js({"type": "Fill", "color": "#000000"})js", save.get());
  EXPECT_TRUE(dynamic_cast<const GraphicsFlags&>(*circle).mustFill());

  auto layer = read(R"js({"type": "Layer", "name": "x"})js");
  save->parent = layer.get();
  setup.engine.clearLog();
  testing::internal::CaptureStderr();
  play(R"js({"type": "Stroke", "color": "#000000", "weight": 1})js", save.get());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no stroke context\n");
  EXPECT_EQ(calls().size(), 7u);  // the line style and colour are still set
}

TEST_F(DrawingStatePlayersTest, TransformsAndStates) {
  controller.dictData().graphicsStates["transparent"] = 9;
  // A zero or missing angle sends nothing; the expected list starts with the 90 degree rotation.
  play(R"js({"type": "Rotate", "angle": 0})js");
  play(R"js({"type": "Rotate"})js");
  play(R"js({"type": "Rotate", "angle": 90})js");
  // The engine call takes the two angles the other way round: sx 10, sy 0 arrives as 0.0, 10.0.
  play(R"js({"type": "Skew", "sx": 10, "sy": 0})js");
  // A quoted value is evaluated as an expression, so "1 + 2" scales by 3.0.
  play(R"js({"type": "Scale", "sx": 2, "sy": "1 + 2"})js");
  play(R"js({"type": "Translate", "tx": 100})js");
  play(R"js({"type": "Graphicsstate", "name": "transparent"})js");
  play(R"js({"type": "Save", "children": [{"type": "Translate", "tx": 1, "ty": 2}]})js");
  EXPECT_THAT(calls(), ElementsAre("PDF_rotate(#1, 90.0)", "PDF_skew(#1, 0.0, 10.0)",
                                   "PDF_scale(#1, 2.0, 3.0)", "PDF_translate(#1, 100.0, 0.0)",
                                   "PDF_set_gstate(#1, 9)", "PDF_save(#1)",
                                   "PDF_translate(#1, 1.0, 2.0)", "PDF_restore(#1)"));
  try {
    // An unknown name must throw; reaching the next line fails the test.
    play(R"js({"type": "Graphicsstate", "name": "missing"})js");
    FAIL() << "an unknown graphics state was applied";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Graphicsstate 'missing' not defined");
  }
}

}  // namespace
