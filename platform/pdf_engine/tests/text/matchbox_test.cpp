// Match boxes recorded by placing an imported page, and the queries the
// script variables make of them.
#include "text_fixture.h"

namespace fs = std::filesystem;

TEST_F(TextEngineTest, MatchboxOfAPlacedPageAnswersItsRectangle) {
  // A source page made with the engine itself.
  beginDocument("source.pdf");
  beginPage(200, 100);
  endPage();
  const fs::path source = endDocument();

  beginDocument("matchbox.pdf");
  beginPage(595, 842);
  EXPECT_EQ(PDF_info_matchbox(p, "*", 0, 0, "count"), 0);
  const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
  ASSERT_GE(doc, 0) << errmsg();
  const int page = PDF_open_pdi_page(p, doc, 1, "");
  ASSERT_GE(page, 0) << errmsg();
  PDF_translate(p, 50, 60);
  PDF_fit_pdi_page(p, page, 0, 0, "boxsize={400 100} fitmethod=meet matchbox={name={logo}}");
  ASSERT_EQ(PDF_get_errnum(p), 0) << errmsg();

  EXPECT_EQ(PDF_info_matchbox(p, "*", 0, 0, "count"), 1);
  const int nameIndex = static_cast<int>(PDF_info_matchbox(p, "*", 0, 1, "name"));
  EXPECT_STREQ(PDF_get_string(p, nameIndex, ""), "logo");
  EXPECT_EQ(PDF_info_matchbox(p, "*", 0, 2, "name"), -1);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 0, "count"), 1);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "exists"), 1);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 2, "exists"), 0);
  EXPECT_NEAR(PDF_info_matchbox(p, "logo", 0, 1, "width"), 200, 1e-6);
  EXPECT_NEAR(PDF_info_matchbox(p, "logo", 0, 1, "height"), 100, 1e-6);
  EXPECT_NEAR(PDF_info_matchbox(p, "logo", 0, 1, "x1"), 0, 1e-6);  // user coordinates
  EXPECT_NEAR(PDF_info_matchbox(p, "logo", 0, 1, "y3"), 100, 1e-6);
  PDF_info_matchbox(p, "logo", 0, 1, "colour");
  EXPECT_NE(errmsg().find("colour"), std::string::npos);
  PDF_close_pdi_page(p, page);
  endPage();
  beginPage(595, 842);
  EXPECT_EQ(PDF_info_matchbox(p, "*", 0, 0, "count"), 0);  // boxes belong to their page
  endPage();
  PDF_close_pdi_document(p, doc);
  endDocument();
}

// The boundingbox and rectangle answers are path objects around the placed
// rectangle, in the user space of the query, ready for draw_path at 0, 0.
TEST_F(TextEngineTest, BoundingBoxAnswersArePathsAroundThePlacedRectangle) {
  beginDocument("source.pdf");
  beginPage(200, 100);
  endPage();
  const fs::path source = endDocument();

  beginDocument("boxes.pdf");
  beginPage(595, 842);
  const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
  const int page = PDF_open_pdi_page(p, doc, 1, "");
  ASSERT_GE(page, 0) << errmsg();
  EXPECT_EQ(PDF_info_pdi_page(p, page, "boundingbox", ""), -1);  // not placed yet
  PDF_translate(p, 50, 60);
  PDF_fit_pdi_page(p, page, 10, 20, "matchbox={name={logo}}");
  ASSERT_EQ(PDF_get_errnum(p), 0) << errmsg();

  const int box = static_cast<int>(PDF_info_matchbox(p, "logo", 0, 1, "boundingbox"));
  EXPECT_GE(box, 1) << errmsg();
  EXPECT_EQ(box, static_cast<int>(PDF_info_matchbox(p, "logo", 0, 1, "rectangle")));
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 2, "boundingbox"), -1);  // no such instance
  const int placed = static_cast<int>(PDF_info_pdi_page(p, page, "boundingbox", ""));
  EXPECT_EQ(placed, box);  // the same rectangle
  PDF_draw_path(p, box, 0, 0, "stroke");
  // A path the caller extended is not handed out again.
  PDF_add_path_point(p, box, 0, 0, "line", "");
  EXPECT_NE(box, static_cast<int>(PDF_info_matchbox(p, "logo", 0, 1, "boundingbox")));
  EXPECT_EQ(PDF_get_errnum(p), 0) << errmsg();
  PDF_close_pdi_page(p, page);
  endPage();
  PDF_close_pdi_document(p, doc);
  const fs::path out = endDocument();
  const std::string qdf = run("qpdf --qdf --object-streams=disable '" + out.string() + "' -");
  EXPECT_NE(qdf.find("10 20 m\n210 20 l\n210 120 l\n10 120 l\nh\nS"), std::string::npos) << qdf;
}
