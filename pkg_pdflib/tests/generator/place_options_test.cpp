/*
 * Checks the functions that turn token fields into file names, page lists, option lists and block
 * dictionaries. Text results are compared character by character, because blanks and order are
 * part of what is passed on. Functions that talk to the engine get a wrapper around a recording
 * fake: a test seeds the answers it needs, runs the function and compares the recorded calls.
 * Dictionaries and arrays get ascending handles in order of creation, and the expected calls rely
 * on that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/block_dictionary.h"
#include "pkg_pdflib/generator/merge_options.h"
#include "pkg_pdflib/generator/placement_options.h"
#include "pkg_pdflib/generator/token_file_name.h"
#include "wrapper_fixture.h"

using ::testing::ElementsAre;

TEST(TokenFileNameTest, BasePathAndPdfExtension) {
  struct Case {
    std::string name, basepath, withBase;
  };
  // A name takes the base path only if it starts with a dot. That dot is removed and the rest is
  // joined with exactly one slash, whether or not the base path ends in one: "./art/a.pdf" gives
  // /jobs/x/art/a.pdf for both spellings. An empty base path leaves the name as it is.
  for (const Case& c : std::vector<Case>{
           {"./art/a.pdf", "/jobs/x/", "/jobs/x/art/a.pdf"},
           {"./art/a.pdf", "/jobs/x", "/jobs/x/art/a.pdf"},
           {"../a.pdf", "/jobs/x/", "/jobs/x/./a.pdf"},
           {".hidden.pdf", "/jobs/x/", "/jobs/x/hidden.pdf"},
           {"./a.pdf", "", "./a.pdf"},
           {"art/a.pdf", "/jobs/x", "art/a.pdf"},
       }) {
    EXPECT_EQ(tokenNameWithBasePath(c.name, c.basepath), c.withBase) << c.name;
  }
  EXPECT_EQ(tokenNameWithPdfExtension("cover"), "cover.pdf");
  EXPECT_EQ(tokenNameWithPdfExtension("cover.pdf"), "cover.pdf");
  // A name that names its own extension keeps it; a "." in a folder or in
  // the name does not count as one.
  EXPECT_EQ(tokenNameWithPdfExtension("COVER.PDF"), "COVER.PDF");
  EXPECT_EQ(tokenNameWithPdfExtension("/jobs/v1.2/cover"), "/jobs/v1.2/cover.pdf");
  EXPECT_EQ(tokenNameWithPdfExtension("Verdeling 1.5"), "Verdeling 1.5.pdf");
}

TEST(MergeOptionsTest, PageListText) {
  // With the first argument true, the list "9" and the single page 4 are both ignored and the
  // count alone decides.
  EXPECT_EQ(mergePageListText(true, "9", 4, 3), "1,2,3");
  // The count is a floating-point number and is cut, not rounded: 3.9 still ends at page 3.
  EXPECT_EQ(mergePageListText(true, "9", 4, 3.9), "1,2,3");
  // No pages to count, or an empty list below, falls back to the single page, so the result is not
  // empty.
  EXPECT_EQ(mergePageListText(true, "", 4, 0), "4");
  // An explicit list is passed through unchanged, with its order and its repeated page.
  EXPECT_EQ(mergePageListText(false, "3,1,3", 4, 3), "3,1,3");
  EXPECT_EQ(mergePageListText(false, "", 4, 3), "4");
}

TEST(MergeOptionsTest, TurnsOpensAndFitsByOrientation) {
  using O = PageOrientation;
  const std::string defaults = "adjustpage=true cloneboxes=true";
  struct Case {
    O wanted, own;
    std::string turn, open, fit;
  };
  // A page is turned only if both orientations are known and differ; unknown on either side keeps
  // the defaults. The turn text starts with a blank so that it can be appended as it is:
  // "adjustpage" and " orientate=west" give "adjustpage orientate=west".
  for (const Case& c : std::vector<Case>{
           {O::unknown, O::landscape, "", "cloneboxes=true", defaults},
           {O::portrait, O::portrait, "", "cloneboxes=true", defaults},
           {O::portrait, O::unknown, "", "cloneboxes=true", defaults},
           {O::portrait, O::landscape, " orientate=west", "", "adjustpage orientate=west"},
           {O::landscape, O::portrait, " orientate=west", "", "adjustpage orientate=west"},
       }) {
    // The turn text steers both calls below: if it is not empty, the open options are dropped and
    // the default fit options are replaced.
    const std::string turn = mergeOrientationText(c.wanted, c.own);
    EXPECT_EQ(turn, c.turn);
    EXPECT_EQ(mergePageOpenOptions(turn, defaults), c.open);
    EXPECT_EQ(mergeFitOptions(turn, defaults), c.fit);
  }
  // Opening takes over only the cloneboxes part of the fit options. Its value is kept, the bare
  // word becomes cloneboxes=true, and without it nothing is passed.
  EXPECT_EQ(mergePageOpenOptions("", "adjustpage=true cloneboxes=false"), "cloneboxes=false");
  EXPECT_EQ(mergePageOpenOptions("", "cloneboxes adjustpage"), "cloneboxes=true");
  EXPECT_EQ(mergePageOpenOptions("", "adjustpage=true"), "");
  // The page item goes into the key as written, with its leading blank, so " 2" and "2" make
  // different keys.
  EXPECT_EQ(mergePageKey(" 2", "/a.pdf", "x=1"), " 2:/a.pdf:x=1");
}

TEST(MergeOptionsTest, CopiesOnlyTextAnnotationsWithDefaultsForWhatIsMissing) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  FakeLibrary& e = setup.engine;
  const std::string a0 = "pages[0]/annots[0]", a1 = "pages[0]/annots[1]";
  // Annotation 0 is a link: its subtype is logged, but nothing is created for it.
  e.setText("pcos:" + a0 + "/Subtype", "Link");
  e.setText("pcos:" + a1 + "/Subtype", "text");
  // Each value is seeded together with its type, and the rectangle also with its length. No color
  // is seeded, which leads to the default and the log entry expected at the end.
  e.setText("pcos:type:" + a1 + "/Rect", "Array");
  e.setNumber("pcos:length:" + a1 + "/Rect", 4);
  // Gives 0.0, 10.5, 21.0 and 31.5, four different values, so a mixed-up order of the corners
  // would show.
  for (int i = 0; i < 4; ++i) e.setNumber("pcos:" + a1 + "/Rect[" + intToText(i) + "]", i * 10.5);
  e.setText("pcos:type:" + a1 + "/Contents", "string");
  e.setText("pcos:" + a1 + "/Contents", "Check page 2");
  e.setText("pcos:type:" + a1 + "/NM", "string");
  e.setText("pcos:" + a1 + "/NM", "n1");
  e.setText("pcos:type:" + a1 + "/T", "string");
  e.setText("pcos:" + a1 + "/T", "Proof");
  LogCapture log("Mergepdf");
  e.clearLog();
  copyTextAnnotation(*wrapper, Logger::get("Mergepdf"), 7, "pages[0]/annots", 0);
  copyTextAnnotation(*wrapper, Logger::get("Mergepdf"), 7, "pages[0]/annots", 1);
  std::vector<std::string> created;
  for (const std::string& call : e.calls()) {
    if (call.starts_with("PDF_create_annotation")) created.push_back(call);
  }
  EXPECT_THAT(created, ElementsAre("PDF_create_annotation(#1, 0.0, 10.5, 21.0, 31.5, \"text\", "
                                   "\"contents={Check page 2} name=n1 title={Proof} "
                                   "annotcolor={rgb 0.0 0.0 0.0}\")"));
  // A missing color is logged as severe but does not stop the copy; the annotation is created with
  // rgb 0 0 0.
  EXPECT_THAT(log.lines(Level::SEVERE), ElementsAre("No color found for annotation 1"));
  EXPECT_THAT(log.lines(Level::INFO),
              ElementsAre("Subtype Link", "Subtype text", "\trect = 0.0, 10.5, 21.0, 31.5",
                          "\tcontents = 'Check page 2'", "\tname = 'n1'", "\ttitle = 'Proof'"));
}

TEST(BlockDictionaryTest, PdfBlockNumbers) {
  EXPECT_EQ(pdfBlockNumber("block_3"), 3);
  // The number is what follows the one underscore, so both two underscores and none are refused.
  // The message is part of what is checked, hence the try block in place of EXPECT_THROW.
  for (const std::string name : {"block_a_1", "block"}) {
    try {
      pdfBlockNumber(name);
      ADD_FAILURE() << name;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                "Block-name " + name +
                    " in 'pdfblock' tag does not contain a single underscore: name must follow "
                    "format: <blockname>_<blocknumber>");
    }
  }
  // These names have their single underscore and pass the first check, then fail when the rest is
  // converted to a number. std::invalid_argument is not derived from std::runtime_error, so code
  // that catches one of them does not catch the other.
  EXPECT_THROW(pdfBlockNumber("block_x"), std::invalid_argument);
  EXPECT_THROW(pdfBlockNumber("block_"), std::invalid_argument);
}

TEST(BlockDictionaryTest, PdfBlockEntriesInOrder) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.clearLog();
  BlockDefinition block{.kind = BlockKind::pdf,
                        .name = "block_3",
                        .llx = 10,
                        .lly = 20,
                        .urx = 110,
                        .ury = 70,
                        .blockNumber = 3};
  // The handles follow the order of creation: 1 is the block, 2 its Rect array, 3 the position
  // array and 4 the Custom dictionary. Custom is filled completely before it is inserted into the
  // block. The function returns 1, the block itself, and not the last handle created.
  const int handle = buildBlockDictionary(*wrapper, block);
  // The container handle is only passed on, so 99 needs no container behind it in the fake.
  addBlockToContainer(*wrapper, 99, "block_3", handle);
  EXPECT_EQ(handle, 1);
  EXPECT_THAT(
      setup.engine.calls(),
      ElementsAre(
          "PDF_poca_new(#1, \"containertype=dict usage=blocks type=name key=Type value=Block\")",
          "PDF_poca_new(#1, \"containertype=array usage=blocks type=float values={10.0 20.0 "
          "110.0 70.0}\")",
          "PDF_poca_insert(#1, 1, \"type=array key=Rect value=2\")",
          "PDF_poca_insert(#1, 1, \"type=name key=Name value=block_3\")",
          "PDF_poca_insert(#1, 1, \"type=name key=Subtype value=PDF\")",
          "PDF_poca_insert(#1, 1, \"type=name key=fitmethod value=nofit\")",
          "PDF_poca_insert(#1, 1, \"type=name key=orientate value=north\")",
          "PDF_poca_insert(#1, 1, \"type=integer key=defaultpdfpage value=1\")",
          "PDF_poca_new(#1, \"containertype=array usage=blocks type=float values={0 0}\")",
          "PDF_poca_insert(#1, 1, \"type=array key=position value=3\")",
          "PDF_poca_new(#1, \"containertype=dict usage=blocks type=name key=Type value=Custom\")",
          "PDF_poca_insert(#1, 4, \"type=name key=psmovelimit value=0\")",
          "PDF_poca_insert(#1, 4, \"type=name key=psborder value=0\")",
          "PDF_poca_insert(#1, 4, \"type=float key=mintracking value=0\")",
          "PDF_poca_insert(#1, 4, \"type=float key=minscaling value=0\")",
          "PDF_poca_insert(#1, 4, \"type=float key=outlinewidth value=0\")",
          "PDF_poca_insert(#1, 4, \"type=float key=psmindpi value=0\")",
          "PDF_poca_insert(#1, 4, \"type=integer key=order value=4\")",
          "PDF_poca_insert(#1, 4, \"type=string key=field value=block_3\")",
          "PDF_poca_insert(#1, 4, \"type=string key=extraoptions value={fitrotation=0.0 "
          "bleed=3.0}\")",
          "PDF_poca_insert(#1, 1, \"type=dict key=Custom value=4\")",
          "PDF_poca_insert(#1, 99, \"type=dict key=block_3 direct=false value=1\")"));
}

TEST(BlockDictionaryTest, InfoAndImageBlocksDifferInSubtypeAndPosition) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.clearLog();
  // Coordinates left out count as 0, so only urx shows up in Rect. Unlike a pdf block, an info
  // block gets fitmethod auto and position 0 100, has no defaultpdfpage, and its Custom dictionary
  // holds nothing but the field name.
  buildBlockDictionary(
      *wrapper,
      {.kind = BlockKind::info, .name = "info_2", .urx = 5.5, .orientate = FitOrientation::west});
  EXPECT_THAT(
      setup.engine.calls(),
      ElementsAre(
          "PDF_poca_new(#1, \"containertype=dict usage=blocks type=name key=Type value=Block\")",
          "PDF_poca_new(#1, \"containertype=array usage=blocks type=float values={0.0 0.0 5.5 "
          "0.0}\")",
          "PDF_poca_insert(#1, 1, \"type=array key=Rect value=2\")",
          "PDF_poca_insert(#1, 1, \"type=name key=Name value=info_2\")",
          "PDF_poca_insert(#1, 1, \"type=name key=Subtype value=Text\")",
          "PDF_poca_insert(#1, 1, \"type=name key=fitmethod value=auto\")",
          "PDF_poca_insert(#1, 1, \"type=name key=orientate value=west\")",
          "PDF_poca_new(#1, \"containertype=array usage=blocks type=float values={0 100}\")",
          "PDF_poca_insert(#1, 1, \"type=array key=position value=3\")",
          "PDF_poca_new(#1, \"containertype=dict usage=blocks type=name key=Type value=Custom\")",
          "PDF_poca_insert(#1, 4, \"type=string key=field value=info_2\")",
          "PDF_poca_insert(#1, 1, \"type=dict key=Custom value=4\")"));
  // Clears the recorded calls but not the numbering: the info block used the handles 1 to 4, so
  // the image block starts at 5.
  setup.engine.clearLog();
  buildBlockDictionary(*wrapper, {.kind = BlockKind::image, .name = "logo"});
  const auto calls = setup.engine.calls();
  EXPECT_EQ(calls[4], "PDF_poca_insert(#1, 5, \"type=name key=Subtype value=Image\")");
  EXPECT_EQ(calls[7],
            "PDF_poca_new(#1, \"containertype=array usage=blocks type=float values={0 0}\")");
}

TEST(BlockDictionaryTest, AnnotationOptionLists) {
  // Braces keep contents with a line break together as one value. The blank at the end separates
  // further options and stays even if none follow.
  EXPECT_EQ(textAnnotationOptions("a\nb", "annot_0", "T", ""),
            "contents={a\nb} name=annot_0 title={T} ");
  EXPECT_EQ(popupAnnotationOptions("p", "open=true"), "name=p open=true");
}

TEST(PlacementOptionsTest, FontOutlineByEngineGeneration) {
  for (const std::string version : {"10_0_0", "9_3_0"}) {
    FakeEngineSetup setup(version);
    auto wrapper = setup.wrapper(false);
    setup.engine.clearLog();
    setFontOutline(*wrapper, "Arial", "/jobs/x/fonts/arial.ttf");
    const auto calls = setup.engine.calls();
    // Version 10 takes the outline as one option, with an extra pair of braces around name and
    // path. Version 9 has the key as an argument of its own and needs no outer pair.
    const std::string expected =
        version == "10_0_0"
            ? "PDF_set_option(#1, \"fontoutline={{Arial}={/jobs/x/fonts/arial.ttf}}\")"
            : "PDF_set_parameter(#1, \"fontoutline\", \"{Arial}={/jobs/x/fonts/arial.ttf}\")";
    EXPECT_EQ(calls.back(), expected) << version;
  }
  // A font folder with a blank or a brace stays one value.
  FakeEngineSetup setup("10_0_0");
  auto wrapper = setup.wrapper(false);
  // Inside the braces the blank is harmless, but a bare closing brace would end the value after
  // "week 12", so it is passed with a backslash before it.
  setFontOutline(*wrapper, "Arial", "/jobs/week 12}/arial.ttf");
  EXPECT_EQ(setup.engine.calls().back(),
            "PDF_set_option(#1, \"fontoutline={{Arial}={/jobs/week 12\\}/arial.ttf}}\")");
}

TEST(PlacementOptionsTest, StylesheetIsJoinedAndWhiteSpaceNormalised) {
  // The pieces are joined with a blank, then each run of blanks, tabs and line breaks shrinks to
  // one blank and the ends are trimmed.
  EXPECT_EQ(normalisedStylesheet({"  a  b", "c\nd"}), "a b c d");
  EXPECT_EQ(normalisedStylesheet({"p {x=1}\t\r\n", "q"}), "p {x=1} q");
  EXPECT_EQ(normalisedStylesheet({}), std::nullopt);
  EXPECT_EQ(normalisedStylesheet({""}), std::nullopt);
  // Empty texts joined by blanks are still no style sheet.
  EXPECT_EQ(normalisedStylesheet({"", ""}), std::nullopt);
  // Whether anything is left can only be judged after normalising, since joining these three
  // pieces gives a text that is not empty.
  EXPECT_EQ(normalisedStylesheet({" ", "\t", ""}), std::nullopt);
}

TEST(PlacementOptionsTest, ImageAndPdfOptionLists) {
  // Without given options fitmethod=auto is used. A given but empty text counts as a choice and
  // adds nothing, and an empty name leaves out the matchbox, so the next call yields the box size
  // alone.
  EXPECT_EQ(imageFitOptions(std::nullopt, "logo", 100, 50),
            "fitmethod=auto matchbox={name={logo}} boxsize={100.0 50.0}");
  EXPECT_EQ(imageFitOptions(std::string(""), "", 96, 46.5), "boxsize={96.0 46.5}");
  // Given options are not trimmed: their own blank and the separator both stay, hence two blanks
  // before boxsize.
  EXPECT_EQ(imageFitOptions(std::string("fitmethod=meet "), "", 1, 2),
            "fitmethod=meet  boxsize={1.0 2.0}");
  // For PDF pages the box size goes in front of the options, not behind them as for images. With
  // empty options the separating blank remains at the end.
  EXPECT_EQ(pdfPlacementOptions("fitmethod=meet", 538.5, 728),
            "boxsize={538.5 728.0} fitmethod=meet");
  EXPECT_EQ(pdfPlacementOptions("", 10, 20), "boxsize={10.0 20.0} ");
  // A boxsize already present in the options wins, and the 10 by 20 passed in is not used.
  EXPECT_EQ(pdfPlacementOptions("boxsize={1 2} position=center", 10, 20),
            "boxsize={1 2} position=center");
}
