// Block definitions added to the page's blocks container, and annotations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/block_players.h"
#include "place_test_support.h"

using ::testing::ElementsAre;

TEST(BlockPlayersTest, APdfBlockIsBuiltAndAddedUnderItsName) {
  PlaceSetup p;
  // The handle 42 takes the place of a container opened by an enclosing Blocks player; the
  // finished block must end up there.
  p.controller.dictData().blocksContainer = 42;
  auto block = makePlayer<PdfblockPlayer>(p.controller);
  block->name = "block_3";
  block->llx = 10;
  // The coordinate is given as text here and as numbers elsewhere, yet it reaches the engine as
  // 20.0 like the others.
  block->lly = "20";
  block->urx = 110;
  block->ury = 70;
  block->defaultpdfpage = 2;
  block->bleed = 0;
  p.clear();
  // The handle is -1 until the block is played; afterwards it holds the block's own dictionary,
  // here 1.
  EXPECT_EQ(block->blockHandle, -1);
  block->doPlay();
  const auto calls = p.calls();
  EXPECT_EQ(calls[1],
            "PDF_poca_new(#1, \"containertype=array usage=blocks type=float values={10.0 20.0 "
            "110.0 70.0}\")");
  EXPECT_EQ(calls[7], "PDF_poca_insert(#1, 1, \"type=integer key=defaultpdfpage value=2\")");
  // The extra options go into container 4, not straight into the block's dictionary 1.
  EXPECT_EQ(calls[calls.size() - 3],
            "PDF_poca_insert(#1, 4, \"type=string key=extraoptions value={fitrotation=0.0 "
            "bleed=0.0}\")");
  // The dictionary is attached to the page's container by the last call, once its entries are in
  // place.
  EXPECT_EQ(calls.back(),
            "PDF_poca_insert(#1, 42, \"type=dict key=block_3 direct=false value=1\")");
  EXPECT_EQ(block->blockHandle, 1);
}

TEST(BlockPlayersTest, ABadPdfBlockNameEndsThePlayBeforeAnythingIsBuilt) {
  PlaceSetup p;
  auto block = makePlayer<PdfblockPlayer>(p.controller);
  // Lacks the number that "block_3" carries in the test above, and is refused with a
  // runtime_error.
  block->name = "block";
  p.clear();
  EXPECT_THROW(block->doPlay(), std::runtime_error);
  EXPECT_TRUE(p.calls().empty());
}

TEST(BlockPlayersTest, TextAndImageBlocksAreAddedAfterTheirChildren) {
  PlaceSetup p;
  p.controller.dictData().blocksContainer = 42;
  auto text = makePlayer<TextblockPlayer>(p.controller);
  text->name = "title";
  auto image = makePlayer<ImageblockPlayer>(p.controller);
  image->name = "logo";
  // The image is a child of the text block, but both are inserted into container 42 and not into
  // each other.
  text->children = {image};
  p.clear();
  text->doPlay();
  const auto calls = p.calls();
  EXPECT_EQ(calls[4], "PDF_poca_insert(#1, 1, \"type=name key=Subtype value=Text\")");
  // The text block is begun first and gets handle 1, the image follows with handle 5. The image is
  // attached first, because the parent waits for its children.
  EXPECT_EQ(calls[calls.size() - 2],
            "PDF_poca_insert(#1, 42, \"type=dict key=logo direct=false value=5\")");
  EXPECT_EQ(calls.back(), "PDF_poca_insert(#1, 42, \"type=dict key=title direct=false value=1\")");
}

TEST(BlockPlayersTest, AnnotationsOfTypeTextAndPopupOthersEndThePlay) {
  PlaceSetup p;
  auto note = makePlayer<AnnotationPlayer>(p.controller);
  note->llx = 1;
  note->lly = 2;
  note->urx = 3;
  note->ury = 4;
  note->title = "T";
  // The two texts are joined by a line break, so this one annotation takes up two entries of the
  // log. It has no name of its own and gets annot_0.
  note->children = {p.cdata("a"), p.cdata("b")};
  auto popup = makePlayer<AnnotationPlayer>(p.controller);
  popup->annotationType = AnnotationType::Popup;
  // A given name is used as it stands, and the coordinates left unset are sent as 0.0.
  popup->name = "p1";
  popup->options = ScriptValue("open=true");
  p.clear();
  note->doPlay();
  popup->doPlay();
  EXPECT_THAT(p.calls(),
              ElementsAre(  // the log holds one line per line of text
                  "PDF_create_annotation(#1, 1.0, 2.0, 3.0, 4.0, \"Text\", \"contents={a",
                  "b} name=annot_0 title={T} \")",
                  "PDF_create_annotation(#1, 0.0, 0.0, 0.0, 0.0, \"Popup\", \"name=p1 "
                  "open=true\")"));
  auto link = makePlayer<AnnotationPlayer>(p.controller);
  link->annotationType = AnnotationType::Link;
  try {
    link->doPlay();
    // Reached only if the play returns normally. An exception of another type passes the handler
    // and fails the test as well.
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unhandled annotation type AnnotationType.Link");
  }
}
