/*
 * Checks top sheet scripts by their JSON form, without playing them. The tests walk the token tree
 * by position, so the order of a document's children and of a page's layers is part of what they
 * fix. Further tests cover the border colour, the cut mark coordinates, the scale at the 70 mm
 * limit and the deletion of the intermediate file.
 */
#include "pkg_pdflib_templates/kiv_topvel_template.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pkg_core/kiv_paths.h"
#include "pkg_pdflib_templates/kiv_cut_marks.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;

namespace {

// An A5 trim box on an A5 sheet with 5 mm bleed, in points.
const PdfRect trim(14.173228, 14.173228, 433.700787, 609.448819);
// The sheet is 158 by 220 mm, and the trim box lies 5 mm, or 14.173228 points, inside each edge.
const PdfRect media(0, 0, 447.874016, 623.622047);

ScriptJson json(const TokenPtr& token) {
  return token->toJson();
}

TEST(KivTopvelTemplateTest, BorderColourByPrintingSidesAndPackageName) {
  struct Case {
    MediaSides sides;
    std::string text;
    std::int64_t index;
    std::string color;
  };
  // The cases pair sides with texts so that each of the four indexes occurs. Unknown sides fall in
  // with double-sided, and a lower-case p, digits after the name or a blank text do not count as a
  // package.
  const std::vector<Case> cases = {
      {MediaSides::ez, "<h1>Winkel 12</h1>", 1, "cmyk(1, 0, 0, 0)"},
      {MediaSides::dzab, "<h1>Winkel 12</h1>", 2, "cmyk(1, 0.5, 0, 0)"},
      {MediaSides::unknown, "", 2, "cmyk(1, 0.5, 0, 0)"},
      {MediaSides::ez, "<p>Stapel 3 Pakket AB</p>", 3, "cmyk(1, 0, 0.5, 0)"},
      {MediaSides::dzbl, "Pakket Q", 4, "cmyk(1, 0.5, 0.5, 0)"},
      {MediaSides::dzzb, "pakket AB", 2, "cmyk(1, 0.5, 0, 0)"},
      {MediaSides::ez, "Pakket 12", 1, "cmyk(1, 0, 0, 0)"},
      {MediaSides::ez, "   ", 1, "cmyk(1, 0, 0, 0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KivTopvelTemplate::getBorderColorIndex(c.sides, c.text), c.index) << c.text;
    EXPECT_EQ(KivTopvelTemplate::getBorderColor(c.sides, c.text).toPdflib(), c.color) << c.text;
  }
}

TEST(KivTopvelTemplateTest, CutMarksStartThreeMillimetresOutsideEachCorner) {
  // The four edges have different values, so a mark built from the wrong edge cannot pass by
  // chance.
  const PdfRect box(100, 200, 300, 500);
  TokenList lines;
  for (const auto& corner : {KivCutMarks::lowerLeft, KivCutMarks::upperLeft,
                             KivCutMarks::upperRight, KivCutMarks::lowerRight}) {
    for (const TokenPtr& line : corner(box)) lines.push_back(line);
  }
  // Written out again here, so that a changed length in the template's code shows up as a failure.
  const double d1 = 8.503937007874017, d2 = 28.34645669291339;
  const std::vector<std::tuple<std::string, double, double, double, double>> expected = {
      {"ll h", 100 - d2, 200, 100 - d1, 200}, {"ll v", 100, 200 - d2, 100, 200 - d1},
      {"ul h", 100 - d2, 500, 100 - d1, 500}, {"ul v", 100, 500 + d1, 100, 500 + d2},
      {"ur h", 300 + d1, 500, 300 + d2, 500}, {"ur v", 300, 500 + d1, 300, 500 + d2},
      {"lr h", 300 + d1, 200, 300 + d2, 200}, {"lr v", 300, 200 - d1, 300, 200 - d2},
  };
  // Stops the test on a wrong count, because the loop below indexes both lists together.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScriptJson line = json(lines[i]);
    // The end points are compared in drawing order, so a mark drawn from its other end would fail
    // although it looks the same.
    const auto& [comment, llx, lly, urx, ury] = expected[i];
    EXPECT_EQ(line["type"], "Line");
    EXPECT_EQ(line["comment"], comment);
    EXPECT_DOUBLE_EQ(line["llx"].get<double>(), llx) << comment;
    EXPECT_DOUBLE_EQ(line["lly"].get<double>(), lly) << comment;
    EXPECT_DOUBLE_EQ(line["urx"].get<double>(), urx) << comment;
    EXPECT_DOUBLE_EQ(line["ury"].get<double>(), ury) << comment;
    EXPECT_TRUE(line["children"].empty());
  }
}

TEST(KivTopvelTemplateTest, SingleSidedSheetHasOnePageWithFramedTextAndCutMarks) {
  const auto document = KivTopvelTemplate::getDocument(File("out/topvel.pdf"), MediaSides::ez,
                                                       media, trim, "<p>x</p>");
  const ScriptJson map = document->toJson();
  // The relative output path must come out absolute, resolved against the current folder.
  EXPECT_EQ(map["filename"], (fs::current_path() / "out/topvel.pdf").string());
  // The folder out is dropped: only the file name carries over to the temporary folder.
  EXPECT_EQ(map["intermediate"], KivPaths::instance().tmp().path() + "/topvel.pdf");
  const ScriptJson& children = map["children"];
  // Fonts, stylesheet, layers and a single page; a back page would make five.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0]["type"], "Fonts");
  EXPECT_EQ(children[0]["children"][1]["filename"], "Arial Bold.ttf");
  // The trim box is about 148 mm wide, so the scale is 1 and the sizes appear as given, with a
  // decimal.
  EXPECT_EQ(children[1]["children"][0]["text"],
            "h1 {fontname=ArialBold fontsize=18.0 leading=22.0 encoding=unicode charref=true}");
  EXPECT_EQ(children[1]["children"][4]["text"],
            "dw {fontname=Arial fontsize=8.0 leading=10.0 encoding=unicode charref=true "
            "fillcolor={gray 0.5}}");
  EXPECT_EQ(children[2]["children"][0]["name"], "Pagina");
  EXPECT_EQ(children[2]["children"][1]["name"], "Cut-marks");

  const ScriptJson& page = children[3];
  EXPECT_EQ(page["mediabox"], "0.0 0.0 447.874016 623.622047");
  EXPECT_EQ(page["trimbox"], "14.173228 14.173228 433.700787 609.448819");
  EXPECT_EQ(page["options"], "topdown=false");
  const ScriptJson& frame = page["children"][0]["children"][0];
  EXPECT_EQ(frame["type"], "Textframe");
  // The frame begins 3 mm left of the trim box, at about 5.67 points. The tolerance is needed
  // because the expected numbers are rounded to six decimals.
  EXPECT_NEAR(frame["x"].get<double>(), 14.173228 - 8.503937, 1e-6);
  EXPECT_NEAR(frame["width"].get<double>(), 419.527559 + 17.007874, 1e-6);
  EXPECT_DOUBLE_EQ(frame["indentLeft"].get<double>(), 5.669291338582678);
  EXPECT_EQ(frame["textoptions"], "alignment=center");
  EXPECT_EQ(frame["children"][0]["borderColor"], "cmyk(1, 0, 0, 0)");
  EXPECT_DOUBLE_EQ(frame["children"][0]["borderThickness"].get<double>(), 22.67716535433071);
  EXPECT_EQ(frame["children"][1]["text"], "<p>x</p>");

  // The marks sit in the second layer, inside the one stroke context that it holds.
  const ScriptJson& marks = page["children"][1]["children"][0]["children"];
  // One stroke and two lines for each of four corners.
  ASSERT_EQ(marks.size(), 9u);
  EXPECT_EQ(marks[0]["color"], "cmyk(0, 0, 0, 1)");
  EXPECT_DOUBLE_EQ(marks[0]["weight"].get<double>(), 0.5669291338582678);
  // The first and last marks fix the order of the corners, from lower left round to lower right.
  EXPECT_EQ(marks[1]["comment"], "ll h");
  EXPECT_EQ(marks[8]["comment"], "lr v");
}

// The two widths lie on either side of the limit, and the two sides give a document with and
// without a back page.
TEST(KivTopvelTemplateTest, NarrowSheetsScaleTypeAndIndentsAndOtherSidesGetABlankBack) {
  // Exactly 70 mm wide scales by 0.8; a little wider does not.
  const PdfRect narrow(0, 0, 198.42519685039372, 300);
  const auto small =
      KivTopvelTemplate::getDocument(File("a.pdf"), MediaSides::dzab, narrow, narrow, "Pakket B")
          ->toJson();
  // 18 * 0.8 is 14.4 and 22 * 0.8 is 17.6.
  EXPECT_EQ(small["children"][1]["children"][0]["text"],
            "h1 {fontname=ArialBold fontsize=14.4 leading=17.6 encoding=unicode charref=true}");
  EXPECT_EQ(small["children"][1]["children"][3]["text"],
            "p {fontname=Arial fontsize=8.0 leading=9.6 encoding=unicode charref=true}");
  const ScriptJson& frame = small["children"][3]["children"][0]["children"][0];
  // The indent is scaled like the type, from 2 mm to 1.6 mm.
  EXPECT_DOUBLE_EQ(frame["indentTop"].get<double>(), 5.669291338582678 * 0.8);
  // Sides other than ez with the name "Pakket B" give index 4.
  EXPECT_EQ(frame["children"][0]["borderColor"], "cmyk(1, 0.5, 0.5, 0)");
  ASSERT_EQ(small["children"].size(), 5u);
  const ScriptJson& back = small["children"][4];
  // The back page has the same trim box and the same two layers as the front, but both layers are
  // empty.
  EXPECT_EQ(back["trimbox"], small["children"][3]["trimbox"]);
  ASSERT_EQ(back["children"].size(), 2u);
  EXPECT_EQ(back["children"][0]["name"], "Pagina");
  EXPECT_TRUE(back["children"][0]["children"].empty());
  EXPECT_EQ(back["children"][1]["name"], "Cut-marks");
  EXPECT_TRUE(back["children"][1]["children"].empty());

  // Barely above the limit of about 198.43 points, so the full size must return.
  const PdfRect wider(0, 0, 198.7, 300);
  const auto large =
      KivTopvelTemplate::getDocument(File("a.pdf"), MediaSides::ez, wider, wider, "")->toJson();
  EXPECT_EQ(large["children"][1]["children"][0]["text"],
            "h1 {fontname=ArialBold fontsize=18.0 leading=22.0 encoding=unicode charref=true}");
  // Single-sided again, so there is no back page, and an empty text still yields a complete front.
  EXPECT_EQ(large["children"].size(), 4u);
}

TEST(KivTopvelTemplateTest, BuildingTheScriptDeletesTheIntermediateFile) {
  const std::string stale = KivPaths::instance().tmp().path() + "/topvel_stale_test.pdf";
  // The stream is a temporary that closes at the end of this statement, so the file is on disk
  // before the script is built.
  std::ofstream(stale) << "left over";
  // The document is discarded unplayed: building it is enough to delete the file. The output lies
  // in another folder, which shows that the name alone decides.
  KivTopvelTemplate::getDocument(File("elsewhere/topvel_stale_test.pdf"), MediaSides::ez, media,
                                 trim, "");
  EXPECT_FALSE(fs::exists(stale));
}

}  // namespace
