/*
 * Plays shapes given as JSON and compares the engine calls they produce. A painted shape is framed
 * by a save, two line style options and a restore, with its path and paint calls in between; a
 * clipping shape goes without the frame, and a shape inside a context leaves the painting to that
 * context. The engine's log is shared state, so tests that play several shapes clear it between
 * plays, and shapes drawn through a path object need a path handle set as the engine's answer
 * beforehand.
 */
#include "pkg_pdflib/generator/shape_players.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing_test_support.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using ShapePlayersTest = DrawingPlayersTest;

// The calls that open the frame of a painted shape. They come before anything a Fill or Stroke
// child sets, which is why the tests with children skip ahead by fixed offsets.
const std::vector<std::string> kOpen{"PDF_save(#1)", "PDF_set_graphics_option(#1, \"linecap=0\")",
                                     "PDF_set_graphics_option(#1, \"linejoin=0\")"};

// Builds the whole expected list for one shape: opening calls, path, optional paint call, restore.
// With an empty paint the restore follows the path directly, as for shapes without Fill or Stroke
// children.
std::vector<std::string> framed(std::vector<std::string> path, const std::string& paint = "") {
  std::vector<std::string> all = kOpen;
  all.insert(all.end(), path.begin(), path.end());
  if (!paint.empty()) all.push_back(paint);
  all.push_back("PDF_restore(#1)");
  return all;
}

TEST_F(ShapePlayersTest, RectangleWithAStrokeChild) {
  play(R"js({"type": "Rectangle", "llx": 10, "lly": 20, "urx": 110, "ury": 70,
           "children": [{"type": "Stroke", "color": "#000000", "weight": 1}]})js");
  const auto all = calls();
  // Three opening calls, seven that set up the stroke and are not compared, then five path calls
  // with the stroke and the restore. The last group therefore starts at index 10.
  ASSERT_EQ(all.size(), 3u + 7u + 7u);
  EXPECT_THAT(std::vector(all.begin(), all.begin() + 3), ElementsAreArray(kOpen));
  EXPECT_THAT(std::vector(all.begin() + 10, all.end()),
              ElementsAre("PDF_moveto(#1, 10.0, 20.0)", "PDF_lineto(#1, 10.0, 70.0)",
                          "PDF_lineto(#1, 110.0, 70.0)", "PDF_lineto(#1, 110.0, 20.0)",
                          "PDF_closepath(#1)", "PDF_stroke(#1)", "PDF_restore(#1)"));
}

TEST_F(ShapePlayersTest, RoundedRectangleCornersFollowThePageDirection) {
  const std::string rectangle =
      R"js({"type": "Rectangle", "llx": 110, "lly": 70, "urx": 10, "ury": 20, "radius": 5})js";
  // The corners are given in reverse, 110 to 10 and 70 to 20, and are put in order first. With
  // radius 5 the arc centres lie at 110 - 5 = 105 and 10 + 5 = 15 across, and at 65 and 25 in
  // height.
  play(rectangle);
  EXPECT_THAT(calls(), ElementsAreArray(framed({"PDF_arc(#1, 105.0, 65.0, 5.0, 0.0, 90.0)",
                                                "PDF_arc(#1, 15.0, 65.0, 5.0, 90.0, 180.0)",
                                                "PDF_arc(#1, 15.0, 25.0, 5.0, 180.0, 270.0)",
                                                "PDF_arc(#1, 105.0, 25.0, 5.0, 270.0, 360.0)",
                                                "PDF_closepath(#1)"})));
  // With y growing downwards the corner at y 65 is the lower one on the page, so it takes the
  // quarter from 270 to 360 degrees where it took 0 to 90 before. The order of the corners changes
  // too, so that the arcs still join into one outline.
  controller.topdown = true;
  setup.engine.clearLog();
  play(rectangle);
  EXPECT_THAT(calls(), ElementsAreArray(framed({"PDF_arc(#1, 105.0, 65.0, 5.0, 270.0, 360.0)",
                                                "PDF_arc(#1, 105.0, 25.0, 5.0, 0.0, 90.0)",
                                                "PDF_arc(#1, 15.0, 25.0, 5.0, 90.0, 180.0)",
                                                "PDF_arc(#1, 15.0, 65.0, 5.0, 180.0, 270.0)",
                                                "PDF_closepath(#1)"})));
}

TEST_F(ShapePlayersTest, ClippingShapesKeepTheirClip) {
  // No save and restore surround a clipping shape, because a restore would undo the clip before
  // later content could be drawn inside it. The depth of 0 below confirms that no graphics state
  // was left open.
  play(R"js({"type": "Rectangle", "llx": 0, "lly": 0, "urx": 5, "ury": 5, "clip": true})js");
  play(R"js({"type": "Circle", "x": 1, "y": 2, "radius": 3, "clip": true})js");
  EXPECT_THAT(calls(),
              ElementsAre("PDF_moveto(#1, 0.0, 0.0)", "PDF_lineto(#1, 0.0, 5.0)",
                          "PDF_lineto(#1, 5.0, 5.0)", "PDF_lineto(#1, 5.0, 0.0)",
                          "PDF_closepath(#1)", "PDF_clip(#1)", "PDF_circle(#1, 1.0, 2.0, 3.0)",
                          "PDF_closepath(#1)", "PDF_clip(#1)"));
  EXPECT_EQ(controller.graphicsDepth, 0);

  setup.engine.clearLog();
  // The handle 4 returned for the new path must come back in PDF_draw_path. The path itself is
  // built around 0, 0, starting at -20 for a radiusx of 20, and the centre is passed when it is
  // drawn. The radiusy left out becomes 28.34645669291339.
  setup.engine.setNumber("PDF_add_path_point", 4);
  play(R"js({"type": "Ellipse", "x": 100, "y": 50, "radiusx": 20, "clip": true})js");
  // Drawn at its centre, like an ellipse that is painted.
  EXPECT_THAT(calls(), ElementsAre("PDF_add_path_point(#1, -1, -20.0, 0.0, \"ellipse\", "
                                   "\"radius={20.0 28.34645669291339}\")",
                                   "PDF_draw_path(#1, 4, 100.0, 50.0, \"clip close\")"));
  setup.engine.clearLog();
  // Coordinates may be expressions, here 10 + 90 = 100, and equal radii still take the path
  // object's way instead of a plain circle.
  play(R"js({"type": "Ellipse", "x": "10 + 90", "y": 50, "radiusx": 5, "radiusy": 5,
           "clip": true})js");
  EXPECT_EQ(calls().back(), "PDF_draw_path(#1, 4, 100.0, 50.0, \"clip close\")");
}

TEST_F(ShapePlayersTest, ArcDirectionAndSector) {
  play(R"js({"type": "Arc", "x": 1, "y": 2, "radius": 3, "startAngle": 0, "endAngle": 90})js");
  // Drops the calls of the first arc, so the comparison covers the second one alone. Its closed
  // flag adds a line to the centre before the path is closed, which makes a sector.
  setup.engine.clearLog();
  play(R"js({"type": "Arc", "x": 1, "y": 2, "radius": 3, "startAngle": -90, "endAngle": 0,
           "closed": true})js");
  EXPECT_THAT(calls(), ElementsAreArray(framed({"PDF_arcn(#1, 1.0, 2.0, 3.0, -90.0, 0.0)",
                                                "PDF_lineto(#1, 1.0, 2.0)", "PDF_closepath(#1)"})));
}

TEST_F(ShapePlayersTest, PointListsMakeClosedFigures) {
  struct Case {
    std::string json;
    std::vector<std::string> path;
  };
  // Texts are split at single blanks and commas, and a missing last y counts as 0. "0, 0, 100, 0"
  // has seven pieces, three of them empty, which pair up as 0,0 then 0,0 then 100,0 and 0 with the
  // added 0. A Shape given just two values draws no path, whereas a Polygon with one point still
  // makes a figure.
  const std::vector<Case> cases{
      {R"js({"type": "Polygon", "points": "0,0 100,0 100,100"})js",
       {"PDF_moveto(#1, 0.0, 0.0)", "PDF_lineto(#1, 100.0, 0.0)", "PDF_lineto(#1, 100.0, 100.0)",
        "PDF_closepath(#1)"}},
      {R"js({"type": "Polyline", "points": "0,0 100,0 100,100"})js",
       {"PDF_moveto(#1, 0.0, 0.0)", "PDF_lineto(#1, 100.0, 0.0)", "PDF_lineto(#1, 100.0, 100.0)",
        "PDF_closepath(#1)"}},
      // A blank after a comma gives an empty piece, which counts as 0.
      {R"js({"type": "Polygon", "points": "0, 0, 100, 0"})js",
       {"PDF_moveto(#1, 0.0, 0.0)", "PDF_lineto(#1, 0.0, 0.0)", "PDF_lineto(#1, 100.0, 0.0)",
        "PDF_lineto(#1, 0.0, 0.0)", "PDF_closepath(#1)"}},
      {R"js({"type": "Polygon", "points": "10 20 30"})js",
       {"PDF_moveto(#1, 10.0, 20.0)", "PDF_lineto(#1, 30.0, 0.0)", "PDF_closepath(#1)"}},
      {R"js({"type": "Polygon", "points": "10 2*10"})js",
       {"PDF_moveto(#1, 10.0, 20.0)", "PDF_closepath(#1)"}},
      // An empty points text is one empty piece: the degenerate figure at 0, 0.
      {R"js({"type": "Polygon"})js", {"PDF_moveto(#1, 0.0, 0.0)", "PDF_closepath(#1)"}},
      {R"js({"type": "Polyline", "points": ""})js",
       {"PDF_moveto(#1, 0.0, 0.0)", "PDF_closepath(#1)"}},
      {R"js({"type": "Shape", "points": [10, 20]})js", {}},
      {R"js({"type": "Shape"})js", {}},
      {R"js({"type": "Shape", "points": [10, "10 * 2", 30]})js",
       {"PDF_moveto(#1, 10.0, 20.0)", "PDF_lineto(#1, 30.0, 0.0)", "PDF_closepath(#1)"}},
      {R"js({"type": "Triangle", "x": 1, "y": 2, "x2": 3, "y2": 4, "x3": 5, "y3": 6})js",
       {"PDF_moveto(#1, 1.0, 2.0)", "PDF_lineto(#1, 3.0, 4.0)", "PDF_lineto(#1, 5.0, 6.0)",
        "PDF_closepath(#1)"}},
      // Without Fill or Stroke children a line is built but not painted.
      {R"js({"type": "Line", "llx": 1, "lly": 2, "urx": 3, "ury": 4})js",
       {"PDF_moveto(#1, 1.0, 2.0)", "PDF_lineto(#1, 3.0, 4.0)"}},
  };
  for (const Case& c : cases) {
    setup.engine.clearLog();
    play(c.json);
    // Even a case with an empty path expects the full frame, so a shape that draws nothing still
    // saves and restores the graphics state.
    EXPECT_THAT(calls(), ElementsAreArray(framed(c.path))) << c.json;
  }
}

TEST_F(ShapePlayersTest, ShapesInsideAContextLeaveThePaintingToIt) {
  play(R"js({"type": "Strokefillcontext", "children": [
           {"type": "Fill", "color": "cmyk(0, 0, 0, 1)"},
           {"type": "Circle", "x": 10, "y": 20}]})js");
  const auto all = calls();
  // The first six calls precede the circle and are not compared. The circle contributes its
  // outline, with the default radius of 28.34645669291339, and the single fill and restore after
  // it belong to the context, which has a Fill child and no Stroke.
  EXPECT_THAT(std::vector(all.begin() + 6, all.end()),
              ElementsAre("PDF_circle(#1, 10.0, 20.0, 28.34645669291339)", "PDF_closepath(#1)",
                          "PDF_fill(#1)", "PDF_restore(#1)"));
}

TEST_F(ShapePlayersTest, PathIsDrawnFromItsSvgOutline) {
  setup.engine.setNumber("PDF_add_path_point", 2);
  play(R"js({"type": "Path", "path": "M 0 0 L 10 10", "options": "  fill   stroke ",
           "children": [{"type": "Stroke", "color": "#000000", "weight": 1}]})js");
  const auto all = calls();
  // Ten calls come before the path: three that open the frame and seven for the stroke. The braces
  // keep the outline with its blanks together as one option value, and the path object is deleted
  // once drawn, before the child's stroke is issued.
  EXPECT_THAT(std::vector(all.begin() + 10, all.end()),
              ElementsAre("PDF_add_path_point(#1, -1, 0.0, 0.0, \"addpath\", "
                          "\"svgpath={M 0 0 L 10 10} close\")",
                          "PDF_draw_path(#1, 2, 0.0, 10.0, \"fill stroke\")",
                          "PDF_delete_path(#1, 2)", "PDF_stroke(#1)", "PDF_restore(#1)"));
}

TEST_F(ShapePlayersTest, APlayedTriangleIsNotCopied) {
  auto triangle = read(R"js({"type": "Triangle"})js");
  try {
    triangle->copyWith();
    FAIL() << "a played triangle was copied";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "not allowed");
  }
}

}  // namespace
