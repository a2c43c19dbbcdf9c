// The page player against the recording fake engine: box options, master and
// template pages, the end options, the progress percents and the grid.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "player_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Base classes are constructed before members, so the wrapper exists when the controller takes it.
// The document is declared after the controller and is therefore destroyed first, together with
// the pages that only it still holds.
struct PageSetup : PlayerSetup {
  explicit PageSetup(const std::string& version = "10_0_0") : PlayerSetup(version) {}
  // Links the page both ways: the document's list shares ownership, while parent is a plain
  // pointer back. The order of the calls is the order of the pages in the document.
  std::shared_ptr<PagePlayer> page() {
    auto p = makePlayer<PagePlayer>(controller);
    document->children.push_back(p);
    p->parent = document.get();
    return p;
  }
  ScriptController controller{*wrapper};
  std::shared_ptr<Document> document = std::make_shared<Document>();
};

TEST(PagePlayerTest, TheDefaultPageBeginsWithItsMediaBox) {
  PageSetup s;
  auto page = s.page();
  // Starts at false so that the check after onBegin can show the default page switching it on, in
  // step with the topdown=true it passes to the engine.
  s.controller.topdown = false;
  page->onBegin();
  EXPECT_THAT(s.calls(), ElementsAre("PDF_begin_page_ext(#1, 595.0, 842.0, \"topdown=true "
                                     "mediabox={0.0 0.0 595.0 842.0}\")"));
  EXPECT_TRUE(s.controller.topdown);
  EXPECT_EQ(s.controller.dictData().mediaBox, MediaBox(0, 0, 595, 842));
}

TEST(PagePlayerTest, BoxFieldsAndOptionsMakeTheBoxOptions) {
  struct Case {
    std::string options, mediabox, trimbox, bleedbox;
    std::string expectedCall;
    MediaBox expectedBox;
    bool topdown;
  };
  // In the first case the field gives the size, 110 - 10 = 100 by 220 - 20 = 200, and the box is
  // recorded as origin plus size. In the second, mediabox and trimbox in the options win over the
  // fields, while the bleedbox missing there is appended. In the third, TopDown=True is recognised
  // in that spelling and passed on unchanged, and the default media box is added.
  const std::vector<Case> cases = {
      {"", "10 20 110 220", "15 25 105 215", "",
       "PDF_begin_page_ext(#1, 100.0, 200.0, \" mediabox={10 20 110 220} trimbox={15 25 105 "
       "215}\")",
       MediaBox(10, 20, 100, 200), false},
      {"mediabox={0 0 50 50} trimbox={1 1 49 49}", "10 20 110 220", "5 5 5 5", "1 1 1 1",
       "PDF_begin_page_ext(#1, 595.0, 842.0, \"mediabox={0 0 50 50} trimbox={1 1 49 49} "
       "bleedbox={1 1 1 1}\")",
       MediaBox(7, 7, 7, 7), false},
      {"TopDown=True", "", "", "",
       "PDF_begin_page_ext(#1, 595.0, 842.0, \"TopDown=True mediabox={0.0 0.0 595.0 842.0}\")",
       MediaBox(0, 0, 595, 842), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    PageSetup s;
    // A value that no case computes. It survives in the second case, which shows that a media box
    // given in the options text leaves the recorded one alone.
    s.controller.dictData().mediaBox = MediaBox(7, 7, 7, 7);
    auto page = s.page();
    page->options = c.options;
    page->mediabox = c.mediabox;
    page->trimbox = c.trimbox;
    page->bleedbox = c.bleedbox;
    page->onBegin();
    EXPECT_THAT(s.calls(), ElementsAre(c.expectedCall));
    EXPECT_EQ(s.controller.dictData().mediaBox, c.expectedBox);
    EXPECT_EQ(s.controller.topdown, c.topdown);
  }
}

TEST(PagePlayerTest, MasterPagesAreImportedInListOrderAndTheLastIsClosedAtTheEnd) {
  PageSetup s;
  // The page names its master "A", but the document handle is looked up with the prefix
  // masterpage_, so it has to be stored that way.
  s.controller.dictData().masterpages["masterpage_A"] = 3;
  s.setup.engine.setNumber("PDF_open_pdi_page", 9);
  auto page = s.page();
  page->master = "A";
  // The blank after the comma is dropped: the second page is opened as number 3.
  page->masterpages = "1, 3";
  page->options = "TopDown=True";
  page->onBegin();
  page->onEnd();
  const auto calls = s.calls();
  ASSERT_EQ(calls.size(), 7u);
  // The first call begins the page and is left out here. The imports follow it directly, and the
  // close comes before the page end.
  EXPECT_THAT(std::vector(calls.begin() + 1, calls.end()),
              ElementsAre("PDF_open_pdi_page(#1, 3, 1, \"\")",
                          "PDF_fit_pdi_page(#1, 9, 0.0, 0.0, \"adjustpage\")",
                          "PDF_open_pdi_page(#1, 3, 3, \"\")",
                          "PDF_fit_pdi_page(#1, 9, 0.0, 0.0, \"adjustpage\")",
                          "PDF_close_pdi_page(#1, 9)", "PDF_end_page_ext(#1, \"\")"));
  // -1 stands for no open master page. Without the reset, a later page end would see a handle that
  // is already closed.
  EXPECT_EQ(s.controller.dictData().masterPageHandle, -1);
}

TEST(PagePlayerTest, AnUnknownMasterPageIsSkippedSilently) {
  PageSetup s;
  auto page = s.page();
  page->master = "missing";
  page->onBegin();
  // The single call begins the page: an unknown master opens nothing, and the handle keeps its -1.
  EXPECT_EQ(s.calls().size(), 1u);
  EXPECT_EQ(s.controller.dictData().masterPageHandle, -1);
}

TEST(PagePlayerTest, TheTemplatePageIsFittedByTheTableOfItsOptions) {
  struct Case {
    std::string version, options, openOptions, fitOptions;
  };
  // The page's own options decide. A trimbox there means the template is opened without
  // cloneboxes; the other cases open with it. Cloneboxes is repeated when fitting only if the page
  // has no options at all. Version 8 adds adjustpage when fitting, except with topdown=true: empty
  // options give "cloneboxes=true adjustpage", where version 10 gives "cloneboxes=true".
  const std::vector<Case> cases = {
      {"10_0_0", "topdown=true", "cloneboxes=true", ""},
      {"10_0_0", "trimbox={1 1 2 2}", "", ""},
      {"10_0_0", "", "cloneboxes=true", "cloneboxes=true"},
      {"8_0_0", "topdown=true", "cloneboxes=true", ""},
      {"8_0_0", "trimbox={1 1 2 2}", "", "adjustpage"},
      {"8_0_0", "", "cloneboxes=true", "cloneboxes=true adjustpage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version + " " + c.options);
    PageSetup s(c.version);
    s.controller.dictData().templates["T"] = 4;
    s.setup.engine.setNumber("PDF_open_pdi_page", 11);
    auto page = s.page();
    page->template_ = "T";
    page->templatepage = 2;
    page->options = c.options;
    page->onBegin();
    std::vector<std::string> calls;
    for (const auto& call : s.calls()) {
      // Version queries are dropped so that the indexes below hold for both engines: begin the
      // page, open the template page, fit it.
      if (call != "PDF_get_majorversion()") calls.push_back(call);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "PDF_open_pdi_page(#1, 4, 2, \"" + c.openOptions + "\")");
    EXPECT_EQ(calls[2], "PDF_fit_pdi_page(#1, 11, 0.0, 0.0, \"" + c.fitOptions + "\")");
    EXPECT_EQ(s.controller.dictData().templatePageHandle, 11);
    // Records which document the page handle came from: page 11 belongs to document 4.
    EXPECT_EQ(s.controller.dictData().templatePageDocuments.at(11), 4);
  }
}

TEST(PagePlayerTest, ATemplateThatIsNotLoadedIsReportedAndSkipped) {
  PageSetup s;
  EventRecorder recorder;
  // The recorder listens in both roles, so the one problem shows up twice, as a controller error
  // and as a task error. The page has begun all the same.
  s.controller.addControllerListener(recorder);
  s.controller.addTaskListener(recorder);
  auto page = s.page();
  page->template_ = "T";
  page->onBegin();
  EXPECT_EQ(s.calls().size(), 1u);
  EXPECT_THAT(recorder.events,
              ElementsAre("start page", "controller error Template 'T' is not loaded",
                          "task error Template 'T' is not loaded"));
  EXPECT_EQ(s.controller.dictData().templatePageHandle, -1);
}

TEST(PagePlayerTest, TheBlocksContainerEndsThePageAndIsForgotten) {
  PageSetup s;
  auto first = s.page();
  auto second = s.page();
  // Both handles live in the controller and not in a page. The first page end uses them up,
  // closing page 5 and passing blocks=21, and sets them to -1. The second one therefore closes
  // nothing and ends with empty options.
  s.controller.dictData().blocksContainer = 21;
  s.controller.dictData().templatePageHandle = 5;
  first->onEnd();
  second->onEnd();
  EXPECT_THAT(s.calls(),
              ElementsAre("PDF_close_pdi_page(#1, 5)", "PDF_end_page_ext(#1, \"blocks=21\")",
                          "PDF_end_page_ext(#1, \"\")"));
  EXPECT_EQ(s.controller.dictData().blocksContainer, -1);
  EXPECT_EQ(s.controller.dictData().templatePageHandle, -1);
}

TEST(PagePlayerTest, PagesReportTheirShareOfTheDocument) {
  // Shares are rounded to the nearest percent, not cut: of three pages the first gives 33.3 and so
  // 33, the second 66.7 and so 67, the last 100.
  for (int count : {1, 3}) {
    PageSetup s;
    EventRecorder recorder;
    s.controller.addTaskListener(recorder);
    std::vector<std::shared_ptr<PagePlayer>> pages;
    for (int i = 0; i < count; ++i) pages.push_back(s.page());
    // A child that is no page must not count. If it did, the three pages would report shares of
    // four instead of shares of three.
    s.document->children.insert(s.document->children.begin(), std::make_shared<Mergepdf>());
    for (auto& page : pages) page->onEnd();
    if (count == 1) {
      EXPECT_THAT(recorder.events, ElementsAre("progress 100"));
    } else {
      EXPECT_THAT(recorder.events, ElementsAre("progress 33", "progress 67", "progress 100"));
    }
  }
}

TEST(PagePlayerTest, TheGridIsDrawnEveryGridSizeFromTheTopEdge) {
  struct Case {
    double gridsize;
    std::string options;
    std::vector<std::string> lines;
  };
  // On a page of 100 by 40, a spacing of 25 gives vertical lines at 0, 25, 50 and 75; a line on
  // the far edge at 100 is left out. A spacing of 300 is not used, and lines come every 10
  // instead. With topdown the horizontal lines count up from 0; without it the top edge is y = 40,
  // so they run down from 40 to 10.
  const std::vector<Case> cases = {
      {25,
       "topdown=true",
       {"moveto 0.0 0.0", "lineto 0.0 40.0", "moveto 25.0 0.0", "lineto 25.0 40.0",
        "moveto 50.0 0.0", "lineto 50.0 40.0", "moveto 75.0 0.0", "lineto 75.0 40.0",
        "moveto 0.0 0.0", "lineto 100.0 0.0", "moveto 0.0 25.0", "lineto 100.0 25.0"}},
      {300, "", {"moveto 0.0 0.0",  "lineto 0.0 40.0",   "moveto 10.0 0.0", "lineto 10.0 40.0",
                 "moveto 20.0 0.0", "lineto 20.0 40.0",  "moveto 30.0 0.0", "lineto 30.0 40.0",
                 "moveto 40.0 0.0", "lineto 40.0 40.0",  "moveto 50.0 0.0", "lineto 50.0 40.0",
                 "moveto 60.0 0.0", "lineto 60.0 40.0",  "moveto 70.0 0.0", "lineto 70.0 40.0",
                 "moveto 80.0 0.0", "lineto 80.0 40.0",  "moveto 90.0 0.0", "lineto 90.0 40.0",
                 "moveto 0.0 40.0", "lineto 100.0 40.0", "moveto 0.0 30.0", "lineto 100.0 30.0",
                 "moveto 0.0 20.0", "lineto 100.0 20.0", "moveto 0.0 10.0", "lineto 100.0 10.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridsize);
    PageSetup s;
    auto root = std::make_shared<Pdflib>();
    root->showgrid = true;
    root->gridsize = c.gridsize;
    // The grid settings come from the root token, so this case needs a controller built around its
    // own root instead of the one in the setup.
    ScriptController controller(*s.wrapper, root);
    auto gridPage = makePlayer<PagePlayer>(controller);
    gridPage->width = 100;
    gridPage->height = 40;
    gridPage->options = c.options;
    // Called directly, without beginning or ending a page, so the recorded calls are those of the
    // grid alone.
    gridPage->_doDrawGrid();

    std::vector<std::string> lines;
    const auto calls = s.calls();
    // Stops the test before the fixed indexes below could read past the end.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0], "PDF_save(#1)");
    EXPECT_EQ(calls[1], "PDF_create_gstate(#1, \"opacitystroke=0.5\")");
    EXPECT_THAT(calls[2], ::testing::StartsWith("PDF_set_gstate(#1, "));
    EXPECT_EQ(calls[3], "PDF_setlinewidth(#1, 0.2)");
    EXPECT_EQ(calls[4],
              "PDF_setcolor(#1, \"stroke\", \"rgb\", 0.7529411764705882, "
              "0.7529411764705882, 0.7529411764705882, 0.0)");
    // Starts after the five calls that set up the drawing state and leaves out the last two,
    // stroke and restore, which are checked separately.
    for (std::size_t i = 5; i + 2 < calls.size(); ++i) {
      const std::string& call = calls[i];
      const bool move = call.starts_with("PDF_moveto");
      // Shortens a call to its coordinates: "PDF_moveto(#1, 25.0, 0.0)" loses everything up to the
      // handle and the closing parenthesis, then its comma, and becomes "moveto 25.0 0.0".
      std::string args = call.substr(call.find("#1, ") + 4);
      args.pop_back();
      args.replace(args.find(", "), 2, " ");
      lines.push_back((move ? "moveto " : "lineto ") + args);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(calls[calls.size() - 2], "PDF_stroke(#1)");
    EXPECT_EQ(calls.back(), "PDF_restore(#1)");
  }
}

TEST(PagePlayerTest, TheGridSpacingComesFromThePlayerFormRootRoundedToSixPlaces) {
  PageSetup s;
  auto data = std::make_shared<Pdflib>();
  data->gridsize = 2.12345678;
  ScriptController controller(*s.wrapper, data);
  TokenPtr converted;
  {
    TokenFactoryScope scope(controller.tokenFactory());
    // The rounding belongs to this trip through JSON: 2.12345678 arrives as 2.123457 in the new
    // root, while the data object keeps its full value.
    converted = controller.tokenFactory().fromJson(data->toJson());
  }
  auto playerRoot = std::dynamic_pointer_cast<Pdflib>(converted);
  ASSERT_NE(playerRoot, nullptr);
  EXPECT_EQ(playerRoot->gridsize, 2.123457);
  EXPECT_EQ(data->gridsize, 2.12345678);

  // A page below a player-form root draws with that root's spacing, not the
  // data form's.
  playerRoot->gridsize = 50;
  auto page = makePlayer<PagePlayer>(controller);
  // The page reaches its root through parent. With the controller's root, whose spacing is still
  // 2.12345678, the width of 100 would take 48 vertical lines instead of two.
  page->parent = playerRoot.get();
  page->width = 100;
  page->height = 10;
  page->_doDrawGrid();
  std::vector<std::string> moves;
  for (const std::string& call : s.calls()) {
    if (call.starts_with("PDF_moveto")) moves.push_back(call);
  }
  // Two vertical lines and one horizontal line on a page 100 by 10.
  EXPECT_THAT(moves, ElementsAre("PDF_moveto(#1, 0.0, 0.0)", "PDF_moveto(#1, 50.0, 0.0)",
                                 "PDF_moveto(#1, 0.0, 0.0)"));
}

TEST(PagePlayerTest, TheGridIsDrawnAfterTheEndPageEventWhenTheRootAsksForIt) {
  PageSetup s;
  auto root = std::make_shared<Pdflib>();
  root->showgrid = true;
  ScriptController controller(*s.wrapper, root);
  auto page = makePlayer<PagePlayer>(controller);
  page->width = 10;
  page->height = 10;
  // The page end alone triggers the grid. It must be drawn while the page is still open, so its
  // save comes first and PDF_end_page_ext last.
  page->onEnd();
  const auto calls = s.calls();
  EXPECT_EQ(calls.front(), "PDF_save(#1)");
  EXPECT_EQ(calls.back(), "PDF_end_page_ext(#1, \"\")");
}

}  // namespace
