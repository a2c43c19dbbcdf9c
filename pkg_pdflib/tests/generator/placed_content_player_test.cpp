// Images, PDF pages and vector graphics placed into a box on the page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/placed_content_players.h"
#include "place_test_support.h"

using ::testing::ElementsAre;

// These tests play image, PDF page and vector graphic players on the fake engine and compare the
// exact list of engine calls. Each test sets the player's fields, clears the log so that only the
// play is recorded, and then calls either doPlay or onBegin alone, which leaves the closing
// PDF_restore out. Handles in the expected calls come from one counter that images, graphics
// states, documents and pages share, so an extra or missing creation shifts the numbers after it.
// Files that have to be found are really created in the work folder, because the players look them
// up before loading.
TEST(ImagePlayerTest, ANamedImageIsLoadedOnceAndCarriesItsMatchbox) {
  PlaceSetup p;
  const std::string path = p.file("logo.png");
  auto image = makePlayer<ImagePlayer>(p.controller);
  image->name = "logo";
  image->filename = path;
  image->width = 100;
  image->height = 50;
  auto second = makePlayer<ImagePlayer>(p.controller);
  second->name = "logo";
  // The file exists, but its path never reaches the engine: the name logo is already taken, so the
  // second image is placed with handle 1 and only its box differs.
  second->filename = p.file("other.png");
  second->width = 10;
  second->height = 10;
  p.clear();
  image->doPlay();
  second->doPlay();
  EXPECT_THAT(
      p.calls(),
      ElementsAre("PDF_save(#1)",
                  "PDF_load_image(#1, \"auto\", " + std::string("\"") + path + "\", 0, \"\")",
                  "PDF_translate(#1, 0.0, 0.0)", "PDF_rotate(#1, 0.0)", "PDF_scale(#1, 1.0, 1.0)",
                  "PDF_fit_image(#1, 1, 0.0, 0.0, \"fitmethod=auto matchbox={name={logo}} "
                  "boxsize={100.0 50.0}\")",
                  "PDF_restore(#1)", "PDF_save(#1)", "PDF_translate(#1, 0.0, 0.0)",
                  "PDF_rotate(#1, 0.0)", "PDF_scale(#1, 1.0, 1.0)",
                  "PDF_fit_image(#1, 1, 0.0, 0.0, \"fitmethod=auto matchbox={name={logo}} "
                  "boxsize={10.0 10.0}\")",
                  "PDF_restore(#1)"));
}

// The left side has its own thickness of 5, the other sides fall back to 2. The box shrinks to 100
// - 5 - 2 = 93 by 50 - 2 - 2 = 46. On a top-down page y grows downwards, so moving the corner up
// over the bottom border subtracts: 20 - 2 = 18, while x becomes 10 + 5 = 15. The last translate
// takes back the inset alone, with (-5, 2), so the origin is again the outer corner of the box.
// Without a name there is no matchbox option.
TEST(ImagePlayerTest, ABorderInsetsTheImageOnATopDownPage) {
  PlaceSetup p;
  p.controller.topdown = true;
  auto image = makePlayer<ImagePlayer>(p.controller);
  image->filename = p.file("a.png");
  image->options = ScriptValue("fitmethod=meet");
  image->x = 10;
  image->y = 20;
  image->width = 100;
  image->height = 50;
  image->alpha = 0.5;
  auto border = std::make_shared<Border>();
  border->borderThickness = 2;
  border->borderThicknessLeft = 5;
  image->children = {border};
  p.clear();
  // Only the begin half is played, so the list ends with the translate and has no restore. The
  // image took handle 1, so the graphics state for the alpha is 2.
  image->onBegin();
  EXPECT_THAT(
      p.calls(),
      ElementsAre("PDF_save(#1)", testing::StartsWith("PDF_load_image(#1"),
                  "PDF_create_gstate(#1, \"opacityfill=0.5\")", "PDF_set_gstate(#1, 2)",
                  "PDF_translate(#1, 15.0, 18.0)", "PDF_rotate(#1, 0.0)", "PDF_scale(#1, 1.0, 1.0)",
                  "PDF_fit_image(#1, 1, 0.0, 0.0, \"fitmethod=meet boxsize={93.0 46.0}\")",
                  "PDF_translate(#1, -5.0, 2.0)"));
}

// A width of 0 is reported to both listener kinds, yet the page is still opened, fitted and
// closed. The box size goes in front of the script's options, and the run of blanks inside them
// shrinks to one.
TEST(PdfPlayerTest, TheBoxSizeLeadsTheOptionsAndAnEmptyBoxIsReportedButPlaced) {
  PlaceSetup p;
  const std::string path = p.file("a.pdf");
  // With the path already registered, no PDF_open_pdi_document call appears and page 2 is opened
  // from handle 4.
  p.controller.dictData().pdiDocuments[path] = 4;  // opened by a merge before
  auto pdf = makePlayer<PdfPlayer>(p.controller);
  pdf->filename = path;
  pdf->page = 2;
  pdf->x = 28;
  pdf->y = 813.5;
  pdf->width = 0;
  pdf->height = 50;
  pdf->options = ScriptValue("fitmethod=meet   position=center");
  pdf->pdiusebox = "trim";
  p.clear();
  pdf->doPlay();
  EXPECT_THAT(p.events(),
              ElementsAre("controller error Boxsize 0.0 x 50.0 results in empty box: " + path,
                          "task error Boxsize 0.0 x 50.0 results in empty box: " + path));
  EXPECT_THAT(
      p.calls(),
      ElementsAre("PDF_save(#1)", "PDF_translate(#1, 28.0, 813.5)", "PDF_rotate(#1, 0.0)",
                  "PDF_scale(#1, 1.0, 1.0)", "PDF_open_pdi_page(#1, 4, 2, \"pdiusebox=trim\")",
                  "PDF_fit_pdi_page(#1, 1, 0.0, 0.0, \"boxsize={0.0 50.0} fitmethod=meet "
                  "position=center\")",
                  "PDF_close_pdi_page(#1, 1)", "PDF_restore(#1)"));
}

// Options that bring their own boxsize are passed on as they are, so the 10 x 10 box of the player
// does not show up. The leading "./" is resolved against the base path and the extension .pdf is
// added.
TEST(PdfPlayerTest, OwnBoxSizeIsKeptAndTheDocumentOpenedOnceInTheRunsMemoryMode) {
  PlaceSetup p;
  const std::string path = p.file("a.pdf");
  p.controller.dictData().basepath = p.s.setup.package.work();
  auto pdf = makePlayer<PdfPlayer>(p.controller);
  pdf->filename = "./a";
  pdf->width = 10;
  pdf->height = 10;
  pdf->alpha = 0.25;
  pdf->options = ScriptValue("boxsize={5 5}");
  p.clear();
  pdf->onBegin();
  // The second begin reuses document handle 2 but makes a new graphics state (4) and opens the
  // page anew (5), since a page is closed right after it was placed.
  pdf->onBegin();
  EXPECT_THAT(
      p.calls(),
      ElementsAre(
          "PDF_save(#1)", "PDF_create_gstate(#1, \"opacityfill=0.25\")", "PDF_set_gstate(#1, 1)",
          "PDF_translate(#1, 0.0, 0.0)", "PDF_rotate(#1, 0.0)", "PDF_scale(#1, 1.0, 1.0)",
          "PDF_open_pdi_document(#1, \"" + path + "\", 0, \"inmemory=false errorpolicy=return\")",
          "PDF_open_pdi_page(#1, 2, 1, \"\")",
          "PDF_fit_pdi_page(#1, 3, 0.0, 0.0, \"boxsize={5 5}\")", "PDF_close_pdi_page(#1, 3)",
          "PDF_save(#1)", "PDF_create_gstate(#1, \"opacityfill=0.25\")", "PDF_set_gstate(#1, 4)",
          "PDF_translate(#1, 0.0, 0.0)", "PDF_rotate(#1, 0.0)", "PDF_scale(#1, 1.0, 1.0)",
          "PDF_open_pdi_page(#1, 2, 1, \"\")",
          "PDF_fit_pdi_page(#1, 5, 0.0, 0.0, \"boxsize={5 5}\")", "PDF_close_pdi_page(#1, 5)"));
}

// The state is saved before the file is looked up, so the restore has to follow on the failure
// path too, or the save would stay unbalanced. The message carries the name with the added
// extension.
TEST(PdfPlayerTest, AMissingFileIsReportedAndTheStateStillRestored) {
  PlaceSetup p;
  auto pdf = makePlayer<PdfPlayer>(p.controller);
  pdf->filename = "/nowhere/a";
  p.clear();
  pdf->doPlay();
  EXPECT_THAT(p.events(), ElementsAre("controller error File does not exist: /nowhere/a.pdf",
                                      "task error File does not exist: /nowhere/a.pdf"));
  EXPECT_THAT(p.calls(), ElementsAre("PDF_save(#1)", "PDF_restore(#1)"));
}

// A border of 2 on all sides leaves 96 x 46 of the 100 x 50 box. The page is bottom-up, so the
// inset is added to both coordinates, giving (12, 22), and taken back with (-2, -2). Unlike images
// and PDF pages, no PDF_scale call is made.
TEST(SvgPlayerTest, FitsIntoTheBorderedBoxWithoutScaling) {
  PlaceSetup p;
  p.controller.topdown = false;
  auto svg = makePlayer<SvgPlayer>(p.controller);
  // A single blank still counts as a name to register under, which the second begin relies on.
  svg->name = " ";
  svg->filename = p.file("a.svg");
  svg->x = 10;
  svg->y = 20;
  svg->width = 100;
  svg->height = 50;
  svg->rotate = 90;
  auto border = std::make_shared<Border>();
  border->borderThickness = 2;
  svg->children = {border};
  p.clear();
  svg->onBegin();
  svg->onBegin();  // the graphic registered under its name is loaded once
  const auto calls = p.calls();
  // The first begin makes six calls, the second the same ones without the load, so 6 + 5 = 11.
  ASSERT_EQ(calls.size(), 11u);
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
              ElementsAre("PDF_save(#1)", testing::StartsWith("PDF_load_graphics(#1"),
                          "PDF_translate(#1, 12.0, 22.0)", "PDF_rotate(#1, 90.0)",
                          "PDF_fit_graphics(#1, 1, 0.0, 0.0, \" boxsize={96.0 46.0}\")",
                          "PDF_translate(#1, -2.0, -2.0)"));
}
