// Filling the blocks of a page's template with pages of other PDF files and
// with images, and placing the template page itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/template_players.h"
#include "pkg_pdflib/pdi.h"
#include "place_test_support.h"

using ::testing::ElementsAre;

namespace {

// A page naming the template "blocks" whose block map knows `field` (as the
// block `blockName`), with the template page imported under handle 9.
struct TemplateSetup : PlaceSetup {
  // Members are initialised in declaration order, so the page exists for the constructor's body
  // and the document exists before the PDI page made from it. The block is registered twice: one
  // map gives its name in the PDF, block_1, the other the block object, and both use the field
  // address as key.
  TemplateSetup() : document(*s.wrapper), pdiPage(document, 0) {
    page->template_ = "blocks";
    DictData& dict = controller.dictData();
    dict.templatePageHandle = 9;
    dict.templateBlockNames["blocks"]["address"] = "block_1";
    dict.templateBlocks["blocks"].emplace("address", PdiBlock(0, pdiPage));
  }
  // The player gets the page as a plain pointer while the setup keeps ownership, so the setup must
  // outlive it. Players share this one page: a change to its template name affects those made
  // earlier too.
  template <class P>
  std::shared_ptr<P> onPage() {
    auto player = makePlayer<P>(controller);
    player->parent = page.get();
    return player;
  }
  std::shared_ptr<Page> page = std::make_shared<Page>();
  PdiDocument document;
  PdiPage pdiPage;
};

}  // namespace

TEST(TemplatePlayersTest, TemplatePageIsPlacedWithItsBoxesAndAdjustedBelowGeneration9) {
  {
    TemplateSetup t;
    auto player = t.onPage<TemplatepagePlayer>();
    t.clear();
    player->doPlay();
    EXPECT_EQ(t.calls().back(), "PDF_fit_pdi_page(#1, 9, 0.0, 0.0, \"cloneboxes=true\")");
  }
  // The older engine is assembled by hand with the same template name and page handle 9, so the
  // difference to expect is the added adjustpage option.
  FakeEngineSetup older("8_0_2");
  auto wrapper = older.wrapper(false);
  ScriptController controller(*wrapper);
  controller.dictData().templatePageHandle = 9;
  auto page = std::make_shared<Page>();
  page->template_ = "blocks";
  auto player = makePlayer<TemplatepagePlayer>(controller);
  player->parent = page.get();
  older.engine.clearLog();
  player->doPlay();
  EXPECT_EQ(older.engine.calls().back(),
            "PDF_fit_pdi_page(#1, 9, 0.0, 0.0, \"cloneboxes=true adjustpage\")");
}

TEST(TemplatePlayersTest, TemplateBlockWithoutSuchABlockOpensNothing) {
  TemplateSetup t;
  auto block = t.onPage<TemplateblockPlayer>();
  block->name = "logo";
  block->filename = t.file("a.pdf");
  t.clear();
  block->doPlay();
  EXPECT_THAT(t.events(), ElementsAre("controller error Block does not exist: logo",
                                      "task error Block does not exist: logo"));
  // The block name is looked up before the source is touched, so an unknown name costs no engine
  // call and leaves nothing to close.
  EXPECT_TRUE(t.calls().empty());
}

TEST(TemplatePlayersTest, TemplateBlockFillingThatRaisesIsReportedTwiceAndClosesThePage) {
  TemplateSetup t;
  const std::string path = t.file("a.pdf");
  auto block = t.onPage<TemplateblockPlayer>();
  block->name = "address";
  block->filename = path;
  // This is the page number within the source, the third argument of PDF_open_pdi_page. The 2
  // passed to the fill and close calls is the handle that came back, which merely happens to be
  // equal.
  block->page = 2;
  block->options = ScriptValue(" fitmethod=meet ");
  t.engine().fail("PDF_fill_pdfblock", 2100, "Block 'block_1' is no PDF block");
  t.clear();
  block->doPlay();
  // The engine's own message is reported first, then the general one naming the source, and each
  // goes to the controller and to the task. The page is still closed after the failure.
  EXPECT_THAT(t.events(),
              ElementsAre("controller error Block 'block_1' is no PDF block",
                          "task error Block 'block_1' is no PDF block",
                          "controller error Could not place " + path + " (block type wrong?)",
                          "task error Could not place " + path + " (block type wrong?)"));
  EXPECT_THAT(t.calls(), ElementsAre("PDF_open_pdi_document(#1, \"" + path +
                                         "\", 0, \"inmemory=false errorpolicy=return\")",
                                     "PDF_open_pdi_page(#1, 1, 2, \"\")",
                                     "PDF_fill_pdfblock(#1, 9, \"block_1\", 2, \"fitmethod=meet\")",
                                     "PDF_get_errmsg(#1)", "PDF_close_pdi_page(#1, 2)"));
  // The source stays open for the document's further blocks.
  EXPECT_EQ(t.controller.dictData().pdiDocuments.at(path), 1);
}

TEST(TemplatePlayersTest, TemplateBlocksOfOneSourceOpenItOncePerDocument) {
  TemplateSetup t;
  const std::string path = t.file("a.pdf");
  auto first = t.onPage<TemplateblockPlayer>();
  first->name = "address";
  first->filename = path;
  first->page = 1;
  auto second = t.onPage<TemplateblockPlayer>();
  second->name = "address";
  second->filename = path;
  second->page = 2;
  t.clear();
  // The first play opens the source and registers it by path; the second finds it there and opens
  // just its page. That page has number 2 but handle 4, and each page is closed right after its
  // block is filled.
  first->doPlay();
  second->doPlay();
  EXPECT_THAT(
      t.calls(),
      ElementsAre(
          "PDF_open_pdi_document(#1, \"" + path + "\", 0, \"inmemory=false errorpolicy=return\")",
          "PDF_open_pdi_page(#1, 1, 1, \"\")", "PDF_fill_pdfblock(#1, 9, \"block_1\", 2, \"\")",
          "PDF_close_pdi_page(#1, 2)", "PDF_open_pdi_page(#1, 1, 2, \"\")",
          "PDF_fill_pdfblock(#1, 9, \"block_1\", 4, \"\")", "PDF_close_pdi_page(#1, 4)"));
}

TEST(TemplatePlayersTest, TemplatePdfReportsAPageThatCannotBeOpened) {
  TemplateSetup t;
  const std::string path = t.file("a.pdf");
  auto pdf = t.onPage<TemplatepdfPlayer>();
  pdf->name = "address";
  pdf->filename = path;
  pdf->page = 9;
  t.engine().fail("PDF_open_pdi_page", 2000, "Page 9 does not exist");
  t.clear();
  // The engine's failure returns -1 instead of raising once errors are returned.
  t.s.wrapper->set_option("errorpolicy=return");
  pdf->doPlay();
  const std::string message = "Could not open pdi page 9, " + path + " (Page 9 does not exist)";
  // With errors returned, the failed page open yields -1, and the engine's reason is fetched and
  // put in parentheses behind the page number and path.
  EXPECT_THAT(t.events(), ElementsAre("controller error " + message, "task error " + message));
  const auto calls = t.calls();
  // The clean-up also runs after the failure: the source is closed and the graphics state
  // restored. Unlike the template block player, this one does not keep its source open.
  EXPECT_EQ(calls[calls.size() - 2], "PDF_close_pdi_document(#1, 1)");
  EXPECT_EQ(calls.back(), "PDF_restore(#1)");
}

TEST(TemplatePlayersTest, TemplatePdfFillsUnderItsOpacityUntilItsEnd) {
  TemplateSetup t;
  const std::string path = t.file("a.pdf");
  auto pdf = t.onPage<TemplatepdfPlayer>();
  pdf->name = "address";
  pdf->filename = path;
  pdf->alpha = 0.3;
  pdf->fitoptions = ScriptValue("position=center");
  t.clear();
  pdf->doPlay();
  // The opacity is set after the source page is open and directly before the fill, and the final
  // restore takes it back so that later content is unaffected. The block is addressed by the given
  // name address, not by block_1 as the template block player does, and without a page number page
  // 1 is used.
  EXPECT_THAT(
      t.calls(),
      ElementsAre(
          "PDF_save(#1)", "PDF_open_pdi_document(#1, \"" + path + "\", 0, \"errorpolicy=return\")",
          "PDF_open_pdi_page(#1, 1, 1, \"\")", "PDF_create_gstate(#1, \"opacityfill=0.3\")",
          "PDF_set_gstate(#1, 3)", "PDF_fill_pdfblock(#1, 9, \"address\", 2, \"position=center\")",
          "PDF_close_pdi_page(#1, 2)", "PDF_close_pdi_document(#1, 1)", "PDF_restore(#1)"));
  EXPECT_TRUE(t.events().empty());
}

TEST(TemplatePlayersTest, MissingBlocksAndTemplatesEndThePlay) {
  TemplateSetup t;
  auto pdf = t.onPage<TemplatepdfPlayer>();
  pdf->name = "logo";
  pdf->filename = t.file("a.pdf");
  try {
    pdf->doPlay();
    // Records a failure without leaving the test, so the later players are still checked when one
    // of them does not throw.
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "templatepdf::block 'logo' does not exist");
  }
  auto image = t.onPage<TemplateimagePlayer>();
  image->name = "logo";
  image->filename = t.file("a.png");
  try {
    image->doPlay();
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "templateimage::block 'logo' does not exist");
  }
  // No blocks are registered for "other", and here the template block player throws. A field
  // missing from a known template is merely reported, as the test above with "logo" shows.
  t.page->template_ = "other";
  auto block = t.onPage<TemplateblockPlayer>();
  block->filename = t.file("a.pdf");
  EXPECT_THROW(block->doPlay(), std::runtime_error);
  auto stray = makePlayer<TemplatepagePlayer>(t.controller);  // on no page
  EXPECT_THROW(stray->doPlay(), std::runtime_error);
}

TEST(TemplatePlayersTest, TemplateTextWithoutATemplateNameUsesTheFirstTemplateEntered) {
  TemplateSetup t;
  DictData& dict = t.controller.dictData();
  // "zeta" is entered after "blocks" and lists its blocks in its own order;
  // entering "blocks" again keeps its first place.
  dict.templateBlocks["zeta"].emplace("street", PdiBlock(0, t.pdiPage));
  dict.templateBlocks["zeta"].emplace("city", PdiBlock(0, t.pdiPage));
  // Appended to the existing "blocks" entry, so the message below lists address before name. The
  // field city exists in "zeta" alone, and the failure proves that the search stops at the first
  // template.
  dict.templateBlocks["blocks"].emplace("name", PdiBlock(0, t.pdiPage));
  auto text = makePlayer<TemplatetextPlayer>(t.controller);
  text->flowtype = "text";
  text->children = {t.cdata("x")};
  text->name = "city";
  try {
    text->doPlay();
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    // The two blanks after "from" are where the template name would stand; it is empty because
    // none was given.
    EXPECT_STREQ(error.what(), "Block city from  not found. Available blocks: (address, name)");
  }
  text->templateName = "zeta";
  text->name = "missing";
  try {
    text->doPlay();
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    // The fields appear in the order of entry, street before city, where a sorted map would turn
    // them round.
    EXPECT_STREQ(error.what(),
                 "Block missing from zeta not found. Available blocks: (street, city)");
  }
}

TEST(TemplatePlayersTest, TemplateImageReportsANegativeFilling) {
  TemplateSetup t;
  const std::string path = t.file("a.png");
  auto image = t.onPage<TemplateimagePlayer>();
  image->name = "address";
  image->filename = path;
  // A negative result counts as a failed fill even though the engine raises nothing, and it leads
  // to the same two reports.
  t.engine().setNumber("PDF_fill_imageblock", -1);
  t.clear();
  image->doPlay();
  EXPECT_THAT(t.events(),
              ElementsAre("controller error Could not place " + path + " (block type wrong?)",
                          "task error Could not place " + path + " (block type wrong?)"));
}

TEST(TemplatePlayersTest, TemplateTextFitsATextflowIntoTheFirstTemplatesBlock) {
  TemplateSetup t;
  FakeLibrary& e = t.engine();
  // The answers are set after the setup has made its block, so the rectangle must be read when the
  // text is played. The added 0.0000004 disappears in rounding: 10.0000004 reaches the engine as
  // 10.0.
  for (int i = 0; i < 4; ++i) {
    const std::string key = "pages[0]/blocks[0]/rect[" + intToText(i) + "]";
    e.setText("pcos:type:" + key, "number");
    e.setNumber("pcos:" + key, 10.0 * (i + 1) + 0.0000004);
  }
  auto text = makePlayer<TemplatetextPlayer>(t.controller);
  text->name = "address";
  text->flowtype = "text";
  text->options = ScriptValue("fitmethod=auto");
  text->children = {t.cdata("Main street 1")};
  t.clear();
  text->doPlay();
  const auto calls = t.calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_TRUE(calls[calls.size() - 3].starts_with("PDF_create_textflow(#1, \"Main street 1"));
  EXPECT_EQ(calls[calls.size() - 2],
            "PDF_fit_textflow(#1, 1, 10.0, 20.0, 30.0, 40.0, \"fitmethod=auto\")");
  EXPECT_EQ(calls.back(), "PDF_restore(#1)");
  // The textflow's handle is kept under the block's name, which is where the script context finds
  // it for its textflow entries.
  EXPECT_EQ(t.controller.dictData().textflows.at("address"), 1);

  auto missing = makePlayer<TemplatetextPlayer>(t.controller);
  missing->name = "logo";
  try {
    missing->doPlay();
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Block logo from  not found. Available blocks: (address)");
  }
}

TEST(TemplatePlayersTest, TemplateTextFilledByTheEngineCarriesItsCreationOptions) {
  TemplateSetup t;
  auto text = makePlayer<TemplatetextPlayer>(t.controller);
  text->name = "address";
  text->useBlock = true;
  text->textoptions = ScriptValue("fontname=Arial");
  text->children = {t.cdata("<p>Hi</p>")};
  t.clear();
  text->doPlay();
  const auto calls = t.calls();
  // Three calls leave no room for a separate textflow: with useBlock the engine fills the block
  // itself. The creation options therefore travel in angle brackets at the start of the text
  // argument.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[1].starts_with("PDF_fill_textblock(#1, 9, \"address\", \"<begoptlistchar=0x"))
      << calls[1];
}
