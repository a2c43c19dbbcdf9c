// Fonts, master pages, templates, spot colours, layers, graphics states and
// the style sheet entered into the run's registry.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/resource_players.h"
#include "place_test_support.h"

using ::testing::ElementsAre;
using ::testing::Pair;

// These tests play resource players one by one and check two results: the calls that reached the
// fake engine, and what was entered into the controller's DictData, where other players later find
// a resource by name. The engine numbers what it creates from one counter, so an expected handle
// is the position of that creation within the test. The log is cleared before playing where calls
// or events are compared. Input files live in the work folder, and paths under "/nowhere" stand
// for files that cannot be found.
TEST(ResourcePlayersTest, LoadfontLocatesTheFileUnderTheBasePathAndRegistersTheFont) {
  PlaceSetup p;
  const std::string base = p.s.setup.package.work();
  std::filesystem::create_directories(base + "/fonts");
  const std::string path = p.file("fonts/arial.ttf");
  p.controller.dictData().basepath = base;
  auto font = makePlayer<LoadfontPlayer>(p.controller);
  font->name = "Arial";
  font->filename = "./fonts/arial.ttf";
  // The option text reaches the engine with its blanks tidied: the run of three becomes one and
  // the one at the end is dropped.
  font->options = "embedding=true   subsetting=false ";
  p.clear();
  font->doPlay();
  // The outline file has to be announced under the font's name first, because PDF_load_font is
  // given only that name and not the path.
  EXPECT_THAT(p.calls(), ElementsAre("PDF_set_option(#1, \"fontoutline={{Arial}={" + path + "}}\")",
                                     "PDF_load_font(#1, \"Arial\", 0, \"unicode\", "
                                     "\"embedding=true subsetting=false\")"));
  EXPECT_EQ(p.controller.dictData().fonts.at("Arial"), 1);
  // The encoding is kept next to the handle under the same key. The script named none here, so
  // this is the default, the same one passed to PDF_load_font.
  EXPECT_EQ(p.controller.dictData().fontEncodings.at("Arial"), "unicode");
}

// All three players check their file before they load anything. The messages show how the
// looked-up name differs: the master page gets .pdf added, while font and template names are taken
// as written.
TEST(ResourcePlayersTest, MissingResourceFilesAreReportedAndNothingIsRegistered) {
  PlaceSetup p;
  auto font = makePlayer<LoadfontPlayer>(p.controller);
  font->name = "Arial";
  font->filename = "/nowhere/arial.ttf";
  auto master = makePlayer<LoadmasterpagePlayer>(p.controller);
  master->name = "cover";
  master->filename = "/nowhere/cover";
  auto templ = makePlayer<LoadtemplatePlayer>(p.controller);
  templ->name = "blocks";
  templ->filename = "/nowhere/blocks";
  p.clear();
  font->doPlay();
  master->doPlay();
  templ->doPlay();
  EXPECT_THAT(p.events(), ElementsAre("controller error File does not exist: /nowhere/arial.ttf",
                                      "task error File does not exist: /nowhere/arial.ttf",
                                      "controller error File does not exist: /nowhere/cover.pdf",
                                      "task error File does not exist: /nowhere/cover.pdf",
                                      "controller error File does not exist: /nowhere/blocks",
                                      "task error File does not exist: /nowhere/blocks"));
  // The look-up may still ask the engine for its search paths, but calls() filters those queries
  // out, so an empty list means that nothing was loaded or set.
  EXPECT_TRUE(p.calls().empty());
  const DictData& dict = p.controller.dictData();
  EXPECT_TRUE(dict.fonts.empty() && dict.masterpages.empty() && dict.templates.empty());
}

// The script gives the file without its extension and the engine receives it with .pdf. The
// registry key is "masterpage_" plus the name, so code that looks for the plain name cover would
// not find the entry.
TEST(ResourcePlayersTest, LoadmasterpageAddsThePdfExtensionAndPrefixesItsKey) {
  PlaceSetup p;
  const std::string path = p.file("cover.pdf");
  auto master = makePlayer<LoadmasterpagePlayer>(p.controller);
  master->name = "cover";
  master->filename = p.s.setup.package.work() + "/cover";
  p.clear();
  master->doPlay();
  EXPECT_THAT(p.calls(), ElementsAre("PDF_open_pdi_document(#1, \"" + path + "\", 0, \"\")"));
  EXPECT_THAT(p.controller.dictData().masterpages, ElementsAre(Pair("masterpage_cover", 1)));
}

// The fake engine is fed the answers to the pCOS queries for a document with one info entry and
// one page that holds one block. Without them the player would have nothing to enter into the info
// and block registries.
TEST(ResourcePlayersTest, LoadtemplateEntersHandleInfoAndBlocks) {
  PlaceSetup p;
  const std::string path = p.file("blocks.pdf");
  FakeLibrary& e = p.engine();
  e.setNumber("pcos:length:/Info", 1);
  // The type text is also what ends up as the value: the key Pages is expected to map to "number".
  e.setText("pcos:type:/Info[0]", "number");
  e.setText("pcos:/Info[0].key", "Pages");
  e.setNumber("pcos:length:pages", 1);
  e.setNumber("pcos:length:pages[0]/blocks", 1);
  e.setText("pcos:type:pages[0]/blocks[0]/Name", "name");
  e.setText("pcos:pages[0]/blocks[0]/Name", "block_1");
  auto templ = makePlayer<LoadtemplatePlayer>(p.controller);
  templ->name = "blocks";
  templ->filename = path;
  p.clear();
  templ->doPlay();  // no output document open: read inside a scratch document
  const DictData& dict = p.controller.dictData();
  EXPECT_EQ(dict.templates.at("blocks"), 1);
  EXPECT_THAT(dict.templateInfos.at("blocks"), ElementsAre(Pair("Pages", "number")));
  // Block names are stored as a map, and here the name stands on both sides.
  EXPECT_THAT(dict.templateBlockNames.at("blocks"), ElementsAre(Pair("block_1", "block_1")));
  EXPECT_EQ(dict.templateBlocks.at("blocks").size(), 1u);
  const auto calls = p.calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "PDF_begin_document(#1, \"\", 0, \"\")"),
            calls.end());
  // The scratch document must be ended again, or the engine would stay inside it when the script
  // opens its real output document.
  EXPECT_EQ(calls.back(), "PDF_end_document(#1, \"\")");

  // Another template, then the first again: the registries keep the order in
  // which the names were first entered.
  templ->name = "other";
  templ->doPlay();
  templ->name = "blocks";
  // This is the third play, but the second one under this name. It must neither add another entry
  // nor move blocks behind other, so both registries still list two names.
  templ->doPlay();
  std::vector<std::string> order;
  for (const auto& [name, blocks] : dict.templateBlocks) order.push_back(name);
  EXPECT_THAT(order, ElementsAre("blocks", "other"));
  order.clear();
  for (const auto& [name, handle] : dict.templates) order.push_back(name);
  EXPECT_THAT(order, ElementsAre("blocks", "other"));
}

// PDF_makespotcolor takes its colour from the current fill colour, so every player must set the
// fill directly before it. Swapping the two calls would give a spot colour the colour of the one
// before.
TEST(ResourcePlayersTest, SpotColoursAreMadeFromTheFillColourSetBefore) {
  PlaceSetup p;
  auto cmyk = makePlayer<MakespotcolorPlayer>(p.controller);
  cmyk->name = "Orange";
  cmyk->c = "0";
  cmyk->m = "0.5";
  cmyk->y = "1";
  // An empty component counts as 0.0, as the last value of the first setcolor call shows.
  cmyk->k = "";
  auto tint = makePlayer<MakespotcolorPlayer>(p.controller);
  tint->name = "Orange 30";
  tint->spot = "Orange";
  // The tint refers to Orange by name. The player looks up its handle 1 and passes the alpha as
  // the tint value, giving (1.0, 0.3).
  tint->alpha = 0.3;
  auto unknown = makePlayer<MakespotcolorPlayer>(p.controller);
  unknown->name = "x";
  // No colour is registered under this name, so -1 goes to the engine in place of a handle, with
  // the default tint 1.0. The colour x is still made and registered as 3.
  unknown->spot = "Nothing";
  p.clear();
  cmyk->doPlay();
  tint->doPlay();
  unknown->doPlay();
  EXPECT_THAT(p.calls(), ElementsAre("PDF_setcolor(#1, \"fill\", \"cmyk\", 0.0, 0.5, 1.0, 0.0)",
                                     "PDF_makespotcolor(#1, \"Orange\", 0)",
                                     "PDF_setcolor(#1, \"fill\", \"spot\", 1.0, 0.3, 0.0, 0.0)",
                                     "PDF_makespotcolor(#1, \"Orange 30\", 0)",
                                     "PDF_setcolor(#1, \"fill\", \"spot\", -1.0, 1.0, 0.0, 0.0)",
                                     "PDF_makespotcolor(#1, \"x\", 0)"));
  EXPECT_THAT(p.controller.dictData().spotColors,
              ElementsAre(Pair("Orange", 1), Pair("Orange 30", 2), Pair("x", 3)));
}

// Layers and graphics states share the handle counter: the two layers take 1 and 2, the state
// takes 3. Defining Layout again replaces its entry, which is why the layer player begins layer 2
// and not 1.
TEST(ResourcePlayersTest, LayersGraphicsStatesAndUndefinedLayers) {
  PlaceSetup p;
  auto first = makePlayer<MakelayerPlayer>(p.controller);
  first->name = "Layout";
  first->options = ScriptValue("initialprintstate=false  initialviewstate=true");
  auto second = makePlayer<MakelayerPlayer>(p.controller);
  second->name = "Layout";
  auto state = makePlayer<MakegraphicsstatePlayer>(p.controller);
  state->name = "half";
  state->options = ScriptValue("opacityfill=0.5");
  auto layer = makePlayer<LayerPlayer>(p.controller);
  layer->name = "Layout";
  auto undefined = makePlayer<LayerPlayer>(p.controller);
  undefined->name = "Cut-marks";
  p.clear();
  first->doPlay();
  second->doPlay();
  state->doPlay();
  layer->doPlay();
  EXPECT_THAT(p.calls(),
              ElementsAre("PDF_define_layer(#1, \"Layout\", 0, \"initialprintstate=false "
                          "initialviewstate=true\")",
                          "PDF_define_layer(#1, \"Layout\", 0, \"\")",
                          "PDF_create_gstate(#1, \"opacityfill=0.5\")", "PDF_begin_layer(#1, 2)",
                          "PDF_end_layer(#1)"));
  EXPECT_EQ(p.controller.dictData().graphicsStates.at("half"), 3);
  try {
    undefined->doPlay();
    // Reached only if no exception was thrown. It marks the test as failed, since a layer that was
    // never defined must stop the play with an error that names it.
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Layer 'Cut-marks' not defined");
  }
}

// The texts are joined with a blank, and each run of white space, line breaks included, becomes
// one blank: "  a  b" and "c\nd" give "a b c d".
TEST(ResourcePlayersTest, StylesheetJoinsItsTextsAndAnEmptyOneKeepsTheEarlier) {
  PlaceSetup p;
  auto sheet = makePlayer<StylesheetPlayer>(p.controller);
  sheet->children = {p.cdata("  a  b"), p.cdata("c\nd")};
  sheet->doPlay();
  EXPECT_EQ(p.controller.dictData().stylesheet, "a b c d");
  auto empty = makePlayer<StylesheetPlayer>(p.controller);
  empty->children = {p.cdata("")};
  empty->doPlay();
  // A sheet whose joined text is empty does not overwrite the registry, so the earlier one stays
  // in force.
  EXPECT_EQ(p.controller.dictData().stylesheet, "a b c d");
}
