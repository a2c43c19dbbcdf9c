// Copying pages of other PDF files into the document: page order, the
// options by which pages keep their boxes or are turned, reuse of opened
// documents and pages, and the children drawn on every copied page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/merge_pdf_player.h"
#include "pkg_pdflib/generator/resource_players.h"
#include "place_test_support.h"

using ::testing::ElementsAre;

namespace {

// The fake engine records text arguments in double quotes, so an expected path needs them as well.
std::string q(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

TEST(MergepdfPlayerTest, AllPagesInFileOrderEachOnItsOwnPage) {
  PlaceSetup p;
  const std::string path = p.file("three.pdf");
  p.engine().setNumber("pcos:length:pages", 3);
  auto merge = makePlayer<MergepdfPlayer>(p.controller);
  merge->filename = path;
  merge->allpages = true;
  // Has no effect, because allpages takes the page count from the document: a length of 3 gives
  // the pages 1, 2 and 3.
  merge->pages = "2";
  p.clear();
  merge->doPlay();
  std::vector<std::string> expected = {"PDF_open_pdi_document(#1, " + q(path) + ", 0, \"\")",
                                       "PDF_pcos_get_number(#1, 1, \"length:pages\")"};
  for (int n = 1; n <= 3; ++n) {
    // Handles are numbered in order of creation and the document took 1, so page n gets handle n +
    // 1: page 1 is fitted as 2 and page 3 as 4.
    const std::string page = intToText(n + 1);
    expected.push_back("PDF_open_pdi_page(#1, 1, " + intToText(n) + ", \"cloneboxes=true\")");
    expected.push_back("PDF_begin_page_ext(#1, 10.0, 10.0, \"\")");
    expected.push_back("PDF_fit_pdi_page(#1, " + page +
                       ", 0.0, 0.0, \"adjustpage=true cloneboxes=true\")");
    expected.push_back("PDF_end_page_ext(#1, \"\")");
  }
  EXPECT_EQ(p.calls(), expected);
  EXPECT_THAT(p.events(), ElementsAre("start page", "end page", "start page", "end page",
                                      "start page", "end page"));
  // The document stays registered under its path with its handle 1, which is what a later token
  // needs to reuse it.
  EXPECT_EQ(p.controller.dictData().pdiDocuments.at(path), 1);
}

TEST(MergepdfPlayerTest, APageListIsFollowedAndItsPagesOpenedOncePerDocument) {
  PlaceSetup p;
  const std::string path = p.file("a.pdf");
  auto merge = makePlayer<MergepdfPlayer>(p.controller);
  merge->filename = path;
  // The list wins over the single page 7 set below. Page 3 is opened as handle 2 and page 1 as
  // handle 3; the third item finds page 3 already open and fits handle 2 again.
  merge->pages = "3,1,3";
  merge->page = 7;
  // Annotations are looked up by a page index that starts at 0, so page 3 asks for pages[2] and
  // page 1 for pages[0]. When page 3 comes round again, its annotations are not queried a second
  // time.
  merge->withAnnotations = true;
  p.clear();
  merge->doPlay();
  // Opened documents and pages are kept in the controller's dictData, not in the player, so a
  // second player on the same controller finds those of the first.
  auto again = makePlayer<MergepdfPlayer>(p.controller);
  again->filename = path;
  again->page = 1;
  again->doPlay();
  EXPECT_THAT(
      p.calls(),
      ElementsAre("PDF_open_pdi_document(#1, " + q(path) + ", 0, \"\")",
                  "PDF_open_pdi_page(#1, 1, 3, \"cloneboxes=true\")",
                  "PDF_begin_page_ext(#1, 10.0, 10.0, \"\")",
                  "PDF_fit_pdi_page(#1, 2, 0.0, 0.0, \"adjustpage=true cloneboxes=true\")",
                  "PDF_pcos_get_number(#1, 1, \"length:pages[2]/annots\")",
                  "PDF_end_page_ext(#1, \"\")", "PDF_open_pdi_page(#1, 1, 1, \"cloneboxes=true\")",
                  "PDF_begin_page_ext(#1, 10.0, 10.0, \"\")",
                  "PDF_fit_pdi_page(#1, 3, 0.0, 0.0, \"adjustpage=true cloneboxes=true\")",
                  "PDF_pcos_get_number(#1, 1, \"length:pages[0]/annots\")",
                  "PDF_end_page_ext(#1, \"\")", "PDF_begin_page_ext(#1, 10.0, 10.0, \"\")",
                  "PDF_fit_pdi_page(#1, 2, 0.0, 0.0, \"adjustpage=true cloneboxes=true\")",
                  "PDF_end_page_ext(#1, \"\")",
                  // the second token: the same document and page 1 as opened before
                  "PDF_begin_page_ext(#1, 10.0, 10.0, \"\")",
                  "PDF_fit_pdi_page(#1, 3, 0.0, 0.0, \"adjustpage=true cloneboxes=true\")",
                  "PDF_end_page_ext(#1, \"\")"));
  // One entry each for pages 3 and 1; neither the repeated item nor the second token adds another.
  EXPECT_EQ(p.controller.dictData().pdiPages.size(), 2u);
}

TEST(MergepdfPlayerTest, AMissingFileIsReportedAndNothingIsMergedOrDrawn) {
  PlaceSetup p;
  p.controller.dictData().basepath = p.s.setup.package.work();
  auto merge = makePlayer<MergepdfPlayer>(p.controller);
  // The name goes through both file name rules before the check: the leading dot gives way to the
  // base path and the extension is appended, so the message shows the full path ending in
  // /missing.pdf.
  merge->filename = "./missing";
  auto layer = makePlayer<LayerPlayer>(p.controller);  // would fail: no such layer
  layer->name = "Cut-marks";
  merge->children = {layer};
  p.clear();
  merge->doPlay();
  const std::string expected = p.s.setup.package.work() + "/missing.pdf";
  EXPECT_THAT(p.events(), ElementsAre("controller error File does not exist: " + expected,
                                      "task error File does not exist: " + expected));
  EXPECT_TRUE(p.calls().empty());
  // The list is emptied on the failing path too, so whatever walks the children after doPlay finds
  // nothing to draw.
  EXPECT_TRUE(merge->children.empty());
}

TEST(MergepdfPlayerTest, ChildrenAreDrawnOnEveryCopiedPageAndNotAfter) {
  PlaceSetup p;
  const std::string path = p.file("a.pdf");
  // The layer player looks its handle up by name, so the name must be registered before playing;
  // the 5 comes back in PDF_begin_layer.
  p.controller.dictData().layers["Cut-marks"] = 5;
  auto merge = makePlayer<MergepdfPlayer>(p.controller);
  merge->filename = path;
  merge->pages = "1,2";
  auto layer = makePlayer<LayerPlayer>(p.controller);
  layer->name = "Cut-marks";
  merge->children = {layer};
  p.clear();
  merge->doPlay();
  std::vector<std::string> layerCalls;
  for (const std::string& call : p.calls()) {
    // Page ends are kept among the layer calls because their order matters: each layer has to be
    // opened and closed before its page ends.
    if (call.find("layer") != std::string::npos || call.starts_with("PDF_end_page")) {
      layerCalls.push_back(call);
    }
  }
  EXPECT_THAT(layerCalls, ElementsAre("PDF_begin_layer(#1, 5)", "PDF_end_layer(#1)",
                                      "PDF_end_page_ext(#1, \"\")", "PDF_begin_layer(#1, 5)",
                                      "PDF_end_layer(#1)", "PDF_end_page_ext(#1, \"\")"));
  // doPlay has drawn the children itself, once for each of the two pages. Left in the list, they
  // could be drawn once more after the last page had ended.
  EXPECT_TRUE(merge->children.empty());
}

TEST(MergepdfPlayerTest, PagesOfTheOtherOrientationAreTurnedAndOpenedWithoutOptions) {
  PlaceSetup p;
  const std::string path = p.file("mixed.pdf");
  FakeLibrary& e = p.engine();
  // Page 1 landscape, page 2 portrait (by their trim boxes).
  e.setNumber("pcos:length:pages", 2);
  // Left, bottom, right and top for each page: 842 by 595 is wider than high, 595 by 842 the
  // reverse.
  const double boxes[2][4] = {{0, 0, 842, 595}, {0, 0, 595, 842}};
  for (int page = 0; page < 2; ++page) {
    for (int i = 0; i < 4; ++i) {
      for (const std::string box : {"/MediaBox[", "/TrimBox["}) {
        const std::string key = "pages[" + intToText(page) + "]" + box + intToText(i) + "]";
        // The type is seeded beside the number for every coordinate. Both boxes of a page get the
        // same values, and the paths count pages from 0.
        e.setText("pcos:type:" + key, "number");
        e.setNumber("pcos:" + key, boxes[page][i]);
      }
    }
  }
  auto merge = makePlayer<MergepdfPlayer>(p.controller);
  merge->filename = path;
  merge->pages = "1,2";
  // Page 1 differs from the wanted orientation, so it is opened with empty options and fitted with
  // orientate=west. Page 2 already matches and keeps the options that clone its boxes.
  merge->orientation = PageOrientation::portrait;
  p.clear();
  merge->doPlay();
  std::vector<std::string> placing;
  for (const std::string& call : p.calls()) {
    // The #1 limits the list to calls on the main engine object, leaving out those of the second
    // object that reads the orientations.
    if (call.starts_with("PDF_open_pdi_page(#1,") || call.starts_with("PDF_fit_pdi_page(#1,")) {
      placing.push_back(call);
    }
  }
  EXPECT_THAT(
      placing,
      ElementsAre("PDF_open_pdi_page(#1, 1, 1, \"\")",
                  "PDF_fit_pdi_page(#1, 2, 0.0, 0.0, \"adjustpage orientate=west\")",
                  "PDF_open_pdi_page(#1, 1, 2, \"cloneboxes=true\")",
                  "PDF_fit_pdi_page(#1, 3, 0.0, 0.0, \"adjustpage=true cloneboxes=true\")"));
  ASSERT_TRUE(p.controller.dictData().mediaInfos.contains(path));
  // The orientations were read by an engine object of their own, deleted again.
  EXPECT_NE(std::find(p.s.calls().begin(), p.s.calls().end(), "PDF_delete(#2)"), p.s.calls().end());
}

TEST(MergepdfPlayerTest, APageItemThatIsNoNumberEndsThePlay) {
  PlaceSetup p;
  auto merge = makePlayer<MergepdfPlayer>(p.controller);
  merge->filename = p.file("a.pdf");
  // The first item is a valid page, so the exception comes from the second one, and doPlay passes
  // it on to its caller.
  merge->pages = "1,x";
  EXPECT_THROW(merge->doPlay(), std::invalid_argument);
}
