// Pages of other PDF files merged, placed and filled into blocks through our
// real engine: page order checked with pdftotext, page boxes with pdfinfo.
// The input files are made by Ghostscript.

#include <stdlib.h>
#include <sys/wait.h>
#include "ferrowin_test/run_command.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_player_support.h"
#include "pkg_pdflib/generator/generator_runner.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using engine_players::Events;
using ferrowin_test::run;

// The words of every page of a PDF, one text per page.
std::vector<std::string> pageTexts(const std::string& file) {
  // pdftotext ends each page with a form feed, so the output is cut at those. For example,
  // "A\f\fB\f" gives three entries: "A", an empty one and "B". The position in the list is
  // therefore the page number minus one.
  std::vector<std::string> pages;
  std::string all = run("pdftotext -layout '" + file + "' -");
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\f', start);
    // Text without a closing form feed runs to the end of the output, and start then moves past
    // the end and stops the loop.
    if (end == std::string::npos) end = all.size();
    std::string page = all.substr(start, end - start);
    std::string words;
    std::size_t i = 0;
    // Runs of spaces and line breaks shrink to one space, so the layout padding of pdftotext does
    // not matter to the tests: "  Main   street 1\n" becomes "Main street 1". The cast to unsigned
    // char is needed because std::isspace is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (i < page.size()) {
      while (i < page.size() && std::isspace(static_cast<unsigned char>(page[i]))) ++i;
      std::size_t j = i;
      while (j < page.size() && !std::isspace(static_cast<unsigned char>(page[j]))) ++j;
      // i and j are equal only when nothing but white space was left on the page, and then no word
      // is added.
      if (j > i) words += (words.empty() ? "" : " ") + page.substr(i, j - i);
      i = j;
    }
    // A page closed by a form feed counts even when it has no words, which keeps blank pages in
    // the list. A remainder after the last form feed counts only when it holds words.
    if (end < all.size() || !words.empty()) pages.push_back(words);
    start = end + 1;
  }
  return pages;
}

// Gives each test a temporary folder of its own with a three-page source.pdf in it. The tests
// build a token tree, hand it to play() and then examine the written PDF with command line tools.
// Each page of the source carries one word of its own, so the extracted text tells which page
// landed where.
class PlaceEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here skips the test body, but TearDown still runs, with folder_ still empty.
    ASSERT_TRUE(engine_players::engineBuilt());
    std::string pattern = (fs::temp_directory_path() / "placeplayXXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of pattern
    // and not a constant string.
    folder_ = mkdtemp(pattern.data());
    // Three pages: A (300 x 400, trim and bleed boxes), B (500 x 300, landscape,
    // a trim box), C (200 x 200).
    source_ = folder_ + "/source.pdf";
    // The PAGE pdfmark applies to the page being built, so it has to come before that page's
    // showpage. The third page sets no boxes at all.
    run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o '" + source_ +
        "' -c \"/Helvetica findfont 20 scalefont setfont "
        "<</PageSize [300 400]>> setpagedevice "
        "[/TrimBox [10 10 290 390] /BleedBox [5 5 295 395] /PAGE pdfmark "
        "40 200 moveto (ALPHA) show showpage "
        "<</PageSize [500 300]>> setpagedevice [/TrimBox [0 0 500 300] /PAGE pdfmark "
        "40 150 moveto (BRAVO) show showpage "
        "<</PageSize [200 200]>> setpagedevice 40 100 moveto (CHARLIE) show showpage\"");
  }
  void TearDown() override {
    // folder_ is empty when SetUp stopped early, and then there is nothing to remove.
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Plays the whole tree before it returns, so callers can read the files and events straight
  // afterwards. The same events object listens to both the controller and the task, which is why
  // one failure shows up twice in events.errors(). The wrapper is declared first so that it is
  // destroyed after the local controller pointer.
  void play(std::shared_ptr<Pdflib> root, Events& events) {
    PdflibWrapper wrapper;
    auto controller = ScriptController::create(wrapper, root);
    controller->addControllerListener(events);
    controller->addTaskListener(events);
    controller->doPlay();
  }

  // The template document written to template.pdf: one A4 page with the
  // PDF block "block_1" in its upper half and the blocks given.
  std::shared_ptr<Document> blockTemplate(TokenList blocks) {
    // The block covers the full width and the upper half of the page: 842 / 2 = 421, so it runs
    // from y 421 to 842.
    auto block = std::make_shared<Pdfblock>();
    block->name = "block_1";
    block->llx = 0;
    block->lly = 421;
    block->urx = 595;
    block->ury = 842;
    // block_1 goes in front of the caller's blocks; an empty list gives a template with block_1
    // alone.
    blocks.insert(blocks.begin(), block);
    auto page = std::make_shared<Page>(
        TokenList{std::make_shared<Blocks>(std::move(blocks), "", 10, std::nullopt)});
    page->options = "";
    // This only builds the token. The file exists once the document has been played, so callers
    // list it ahead of the document that loads template.pdf.
    return std::make_shared<Document>(TokenList{page}, folder_ + "/template.pdf");
  }

  std::string folder_;
  std::string source_;
};

}  // namespace

TEST_F(PlaceEngineTest, MergedPagesKeepTheirOrderSizesAndBoxesAndAMissingFileIsSkipped) {
  // The relative name has no extension, yet the pages expected below show that it must lead to
  // source.pdf in the base path.
  auto all = std::make_shared<Mergepdf>("./source", PageOrientation::unknown, 1);
  all->allpages = true;
  auto missing = std::make_shared<Mergepdf>("./missing.pdf", PageOrientation::unknown, 1);
  auto list = std::make_shared<Mergepdf>(source_, PageOrientation::unknown, 1);
  // The page list sets the order as well as the choice: the third page comes first, then the
  // first.
  list->pages = "3,1";
  auto document = std::make_shared<Document>(TokenList{all, missing, list}, folder_ + "/stack.pdf");
  auto root = std::make_shared<Pdflib>(TokenList{document});
  // Both relative names are resolved against this folder, as the full path in the expected error
  // shows.
  root->basepath = folder_;
  Events events;
  play(root, events);

  const std::string out = folder_ + "/stack.pdf";
  // Three pages come from the full merge, none from the missing file and two from the list "3,1",
  // which makes five.
  EXPECT_THAT(pageTexts(out), ElementsAre("ALPHA", "BRAVO", "CHARLIE", "CHARLIE", "ALPHA"));
  const std::string missingName = folder_ + "/missing.pdf";
  // One missing file gives two entries, one for each listener role of the events object.
  EXPECT_THAT(events.errors(), ElementsAre("error File does not exist: " + missingName,
                                           "task File does not exist: " + missingName));
  // Without a page range pdfinfo describes the first page only. The expected strings contain its
  // column padding, so the spaces in them count.
  const std::string info = run("pdfinfo -box -f 1 -l 5 '" + out + "'");
  EXPECT_THAT(info, HasSubstr("Pages:           5"));
  EXPECT_THAT(info, HasSubstr("Page    1 size:  300 x 400 pts"));
  EXPECT_THAT(info, HasSubstr("Page    1 TrimBox:      10.00    10.00   290.00   390.00"));
  EXPECT_THAT(info, HasSubstr("Page    1 BleedBox:      5.00     5.00   295.00   395.00"));
  EXPECT_THAT(info, HasSubstr("Page    2 size:  500 x 300 pts"));
  EXPECT_THAT(info, HasSubstr("Page    3 size:  200 x 200 pts"));
  EXPECT_THAT(info, HasSubstr("Page    4 size:  200 x 200 pts"));
  // The last page is the source's first page again, now through the page list, and it must bring
  // its trim box along too.
  EXPECT_THAT(info, HasSubstr("Page    5 TrimBox:      10.00    10.00   290.00   390.00"));
}

TEST_F(PlaceEngineTest, ALandscapePageIsTurnedForAPortraitDocument) {
  auto merge = std::make_shared<Mergepdf>(source_, PageOrientation::portrait, 1);
  // The landscape page is put first and the portrait one second, so a single play covers both the
  // turned and the unturned case.
  merge->pages = "2,1";
  auto document = std::make_shared<Document>(TokenList{merge}, folder_ + "/turned.pdf");
  Events events;
  play(std::make_shared<Pdflib>(TokenList{document}), events);

  const std::string out = folder_ + "/turned.pdf";
  const std::string info = run("pdfinfo -box -f 1 -l 2 '" + out + "'");
  // The 500 x 300 page comes out as 300 x 500, while the 300 x 400 page already stands upright and
  // keeps its size.
  EXPECT_THAT(info, HasSubstr("Page    1 size:  300 x 500 pts"));
  EXPECT_THAT(info, HasSubstr("Page    2 size:  300 x 400 pts"));
  EXPECT_THAT(pageTexts(out), ElementsAre("BRAVO", "ALPHA"));
}

TEST_F(PlaceEngineTest, APortraitPageInALandscapeDocumentComesOutWithItsRightEdgeUp) {
  // A portrait page (by its trim box, as merging judges it) whose right edge
  // carries a black band, and a small black square in its top left corner.
  const std::string portrait = folder_ + "/portrait.pdf";
  run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o '" + portrait +
      "' -c \"<</PageSize [300 400]>> setpagedevice [/TrimBox [0 0 300 400] /PAGE pdfmark "
      "0 setgray 270 0 30 400 rectfill 0 360 40 40 rectfill showpage\"");
  // With a quarter turn counter-clockwise, a point (x, y) of the 300 x 400 page lands at (400 - y,
  // x) on the sheet. The band at x 270 to 300 becomes y 270 to 300, and the square at x 0 to 40, y
  // 360 to 400 becomes x 0 to 40, y 0 to 40.
  auto merge = std::make_shared<Mergepdf>(portrait, PageOrientation::landscape, 1);
  auto document = std::make_shared<Document>(TokenList{merge}, folder_ + "/landscape.pdf");
  Events events;
  play(std::make_shared<Pdflib>(TokenList{document}), events);
  EXPECT_TRUE(events.errors().empty());

  const std::string out = folder_ + "/landscape.pdf";
  EXPECT_THAT(run("pdfinfo '" + out + "'"), HasSubstr("Page size:       400 x 300 pts"));
  // A quarter turn counter-clockwise: the band lies along the top edge, the
  // page's top left corner at the sheet's bottom left.
  const engine_players::Raster page(out, 1);
  const engine_players::Rgb black{0, 0, 0};
  const engine_players::Rgb white{255, 255, 255};
  // y 290 lies inside the turned band and y 150 well below it. A clockwise turn would put the band
  // at y 0 to 30 and fail here.
  for (const int x : {20, 200, 380}) {
    EXPECT_EQ(page.at(x, 290), black) << "top edge at x " << x;
    EXPECT_EQ(page.at(x, 150), white) << "middle at x " << x;
  }
  EXPECT_EQ(page.at(10, 150), white) << "left edge";
  EXPECT_EQ(page.at(390, 150), white) << "right edge";
  EXPECT_EQ(page.at(20, 20), black) << "the page's top left corner";
  // The page's corner (0, 0) lands at (400, 0), where nothing was drawn. Together with the black
  // square this tells a turn from a mirrored page.
  EXPECT_EQ(page.at(380, 20), white) << "the page's bottom left corner";
}

TEST_F(PlaceEngineTest, APlacedPageAndABlockFilledFromATemplate) {
  auto address = std::make_shared<Textblock>();
  address->name = "address";
  address->llx = 50;
  address->lly = 50;
  address->urx = 400;
  address->ury = 100;
  auto templateDocument = blockTemplate({address});

  // The filled page: the template page, block_1 filled with page 3, page 2
  // placed below it and a text set into the address block.
  auto load = std::make_shared<Loadtemplate>();
  // The page refers to the loaded template by this name through template_, so the two strings must
  // be equal.
  load->name = "blocks";
  load->filename = folder_ + "/template.pdf";
  auto templates = std::make_shared<Templates>(TokenList{load});
  auto fill = std::make_shared<Templateblock>("block_1", source_, 3, ScriptValue("fitmethod=meet"));
  // The box ends at y 200, well below the lower edge of block_1 at y 421, so the two placed pages
  // do not overlap.
  auto placed = std::make_shared<Pdf>(source_, 2, 0, 0, 300, 200, std::nullopt);
  auto text = std::make_shared<Templatetext>();
  text->name = "address";
  text->textoptions = ScriptValue("fontname=Arial fontsize=12 encoding=unicode");
  text->children = {std::make_shared<Cdata>("Main street 1")};
  auto page =
      std::make_shared<Page>(TokenList{std::make_shared<Templatepage>(), fill, placed, text});
  page->template_ = "blocks";
  page->options = "";
  auto filled = std::make_shared<Document>(TokenList{templates, page}, folder_ + "/filled.pdf");
  Events events;
  // The template document comes first because the second document opens the file it writes.
  play(std::make_shared<Pdflib>(TokenList{templateDocument, filled}), events);

  const std::string out = folder_ + "/filled.pdf";
  EXPECT_THAT(run("qpdf --check '" + out + "'"), HasSubstr("No syntax or stream encoding errors"));
  const std::vector<std::string> pages = pageTexts(out);
  // ASSERT, so that pages[0] is not read from an empty list.
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_THAT(pages[0], HasSubstr("CHARLIE"));
  EXPECT_THAT(pages[0], HasSubstr("BRAVO"));
  EXPECT_THAT(pages[0], HasSubstr("Main street 1"));
  EXPECT_THAT(run("pdfinfo '" + out + "'"), HasSubstr("Page size:       595 x 842 pts"));
}

// A damaged PDF placed on a template page or on its own is reported with the
// engine's message, and the play goes on with the rest of the page.
TEST_F(PlaceEngineTest, ADamagedPdfIsReportedAndThePlayGoesOn) {
  auto templateDocument = blockTemplate({});
  const std::string broken = folder_ + "/broken.pdf";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // play opens the file.
  std::ofstream(broken) << "%PDF-1.7 cut short";
  auto load = std::make_shared<Loadtemplate>();
  load->name = "blocks";
  load->filename = folder_ + "/template.pdf";
  auto onTemplate = std::make_shared<Templatepdf>();
  onTemplate->name = "block_1";
  onTemplate->filename = broken;
  auto onItsOwn = std::make_shared<Pdf>(broken, 1, 0, 0, 300, 200, std::nullopt);
  // The intact page comes last, so its text in the result proves that the play got past both
  // failures.
  auto placed = std::make_shared<Pdf>(source_, 2, 0, 0, 300, 200, std::nullopt);
  auto page = std::make_shared<Page>(
      TokenList{std::make_shared<Templatepage>(), onTemplate, onItsOwn, placed});
  page->template_ = "blocks";
  page->options = "";
  auto document = std::make_shared<Document>(
      TokenList{std::make_shared<Templates>(TokenList{load}), page}, folder_ + "/placed.pdf");
  Events events;
  play(std::make_shared<Pdflib>(TokenList{templateDocument, document}), events);

  const std::vector<std::string> errors = events.errors();
  // Two tokens use the damaged file and each failure reaches both listener roles: 2 x 2 = 4.
  ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
  for (const std::string& error : errors) {
    // The engine's own message follows in brackets.
    EXPECT_THAT(error, HasSubstr("Could not open pdi document " + broken + " (PDF file '"));
  }
  // The blocks of the template add no words, so the intact page's word is all that is left on the
  // single page.
  EXPECT_THAT(pageTexts(folder_ + "/placed.pdf"), ElementsAre("BRAVO"));
}

TEST_F(PlaceEngineTest, TextAnnotationsOfMergedPagesAreCopiedAndLinksAreNot) {
  const std::string annotated = folder_ + "/annotated.pdf";
  // The page gets two annotations, a text note and a link, so that one merge shows both what is
  // copied and what is left out.
  run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o '" + annotated +
      "' -c \"<</PageSize [300 400]>> setpagedevice "
      "[/Rect [10 20 110 70] /Subtype /Text /Contents (Check the bleed) /T (Proof) "
      "/NM (n1) /C [1 0 0] /ANN pdfmark "
      "[/Rect [10 100 110 150] /Subtype /Link /Border [0 0 0] "
      "/Action << /S /URI /URI (https://example.org) >> /ANN pdfmark showpage\"");
  auto merge = std::make_shared<Mergepdf>(annotated, PageOrientation::unknown, 1);
  merge->withAnnotations = true;
  auto document = std::make_shared<Document>(TokenList{merge}, folder_ + "/copied.pdf");
  Events events;
  play(std::make_shared<Pdflib>(TokenList{document}), events);

  // The qdf form writes the file uncompressed, and disabling object streams keeps each object as
  // plain text, so annotations can be found by a simple string search.
  const std::string qdf = run("qpdf --qdf --object-streams=disable '" + folder_ + "/copied.pdf' -");
  EXPECT_THAT(qdf, HasSubstr("/Subtype /Text"));
  EXPECT_THAT(qdf, HasSubstr("(Check the bleed)"));
  EXPECT_THAT(qdf, HasSubstr("(Proof)"));
  EXPECT_THAT(qdf, ::testing::Not(HasSubstr("/Subtype /Link")));
}
