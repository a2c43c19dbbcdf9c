/*
 * Exercises tokens that are built in code rather than read from a script: what their constructors
 * fill in, how they are written, how they are copied and what happens when they form a cycle. Most
 * checks go through toJson, comparing the written map with fixed text or with the map of another
 * token. The copy tests share one sample tree and change one side to see that the other stays as
 * it was.
 */
#include <gtest/gtest.h>

#include "token_test_support.h"

namespace {

TEST(TokenBuildingTest, ConstructorDefaultsDifferFromReaderDefaultsWhereTheFormatSaysSo) {
  // Built in code, a Document gets an options text with compatibility and openmode entries and a
  // filled author; read from a bare map it gets a shorter options text and an empty author.
  const Document document({}, "stack_1.pdf");
  const ScriptJson written = document.toJson();
  EXPECT_EQ(written["options"],
            "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers");
  EXPECT_EQ(written["author"], "Vantorel BV");
  // The written map holds options and author explicitly, so the reader's own defaults do not come
  // into play and the constructor's values survive the trip.
  const TokenPtr back = readMap(written);
  EXPECT_EQ(back->toJson(), written);

  const TokenPtr read = readText(R"({"type":"Document","filename":"stack_1.pdf"})");
  EXPECT_EQ(read->toJson()["options"], "optimize=true linearize=true objectstreams={other}");
  EXPECT_EQ(read->toJson()["author"], "");
}

TEST(TokenBuildingTest, BuiltTokensWriteTheirKeysInFormatOrder) {
  struct Case {
    TokenPtr token;
    const char* json;
  };
  auto line = std::make_shared<Line>(0.0, 10.0, 0.0, 20.0, TokenList{}, "ul v");
  auto rectangle = std::make_shared<Rectangle>(1.0, 2.0, 3.0, 4.0);
  auto layer = std::make_shared<Layer>("Cut-marks", TokenList{line});
  auto stroke = std::make_shared<Stroke>("cmyk(0, 0, 0, 1)", 0.25);
  auto border = std::make_shared<Border>("#ff0000", 1.0);
  // Setting options to an empty text differs from leaving it unset: this token writes "options":""
  // before mergeoptions, while the portrait Mergepdf in the table has no options key at all.
  auto mergeEmpty = std::make_shared<Mergepdf>("in.pdf", PageOrientation::landscape, 3);
  mergeEmpty->options = "";
  // The stroke's expected text needs the raw string delimiter j because its color ends in a
  // bracket and a quote, which would close a plain raw string early.
  const Case cases[] = {
      {line,
       R"({"type":"Line","llx":0.0,"lly":10.0,"urx":0.0,"ury":20.0,"comment":"ul v","children":[]})"},
      {rectangle,
       R"({"type":"Rectangle","llx":1.0,"lly":2.0,"urx":3.0,"ury":4.0,"clip":false,"children":[]})"},
      {layer,
       R"({"type":"Layer","name":"Cut-marks","children":[{"type":"Line","llx":0.0,"lly":10.0,"urx":0.0,"ury":20.0,"comment":"ul v","children":[]}]})"},
      {stroke,
       R"j({"type":"Stroke","weight":0.25,"linecap":"butt","linejoin":"miter","miterLimit":4.0,"alpha":1.0,"tint":1.0,"color":"cmyk(0, 0, 0, 1)","dashArray":"","children":[]})j"},
      {border,
       R"({"type":"Border","fillColor":"","borderThickness":1.0,"borderColor":"#ff0000","borderColorTop":"","borderColorBottom":"","borderColorLeft":"","borderColorRight":"","children":[]})"},
      {std::make_shared<Makelayer>("Cut-marks"),
       R"({"type":"Makelayer","name":"Cut-marks","children":[]})"},
      {std::make_shared<Loadfont>("Arial", "Arial.ttf"),
       R"({"type":"Loadfont","name":"Arial","filename":"Arial.ttf","encoding":"unicode","options":"embedding=true","children":[]})"},
      {std::make_shared<Mergepdf>("in.pdf", PageOrientation::portrait, 0),
       R"({"type":"Mergepdf","filename":"in.pdf","page":0,"pages":"","allpages":false,"withAnnotations":false,"orientation":"portrait","mergeoptions":"adjustpage=true cloneboxes=true","children":[]})"},
      {mergeEmpty,
       R"({"type":"Mergepdf","filename":"in.pdf","page":3,"pages":"","allpages":false,"withAnnotations":false,"orientation":"landscape","options":"","mergeoptions":"adjustpage=true cloneboxes=true","children":[]})"},
      {std::make_shared<Templatepage>(TokenList{}, "placed"),
       R"({"type":"Templatepage","comment":"placed","children":[]})"},
      {std::make_shared<Page>(),
       R"({"type":"Page","width":595.0,"height":842.0,"master":"","masterpage":1,"masterpages":"","template":"","templatepage":1,"options":"topdown=true","mediabox":"","cropbox":"","trimbox":"","bleedbox":"","artbox":"","children":[]})"},
  };
  for (const Case& c : cases) {
    // Comparing dumped text pins the key order and the form of numbers, so 0.0 written as 0 would
    // fail.
    EXPECT_EQ(c.token->toJson().dump(), c.json);
  }
}

// Builds a Document holding one Page, which holds a Strokefillcontext and a Rectangle. The context
// holds a Stroke and two Lines, so the path children[0], children[0], children[1] in the copy test
// leads to the first Line.
TokenPtr sampleDocument() {
  auto sfc = std::make_shared<Strokefillcontext>(TokenList{
      std::make_shared<Stroke>("#000000", 1.0),
      std::make_shared<Line>(0.0, 0.0, 10.0, 10.0),
      std::make_shared<Line>(10.0, 0.0, 0.0, 10.0),
  });
  auto page =
      std::make_shared<Page>(TokenList{sfc, std::make_shared<Rectangle>(0.0, 0.0, 5.0, 5.0)});
  return std::make_shared<Document>(TokenList{page}, "out.pdf");
}

TEST(TokenCopyTest, DeepCopySharesNoChildrenAndKeepsTheParent) {
  const TokenPtr source = sampleDocument();
  Pdflib root;
  // Only the upward link is set; root does not list source among its children. The copy is
  // expected to carry the same link although its own children are new objects.
  source->parent = &root;
  const ScriptJson before = source->toJson();

  const TokenPtr copy = source->copyWith();
  EXPECT_EQ(copy->toJson(), before);
  EXPECT_EQ(copy->parent, &root);
  EXPECT_NE(copy.get(), source.get());
  EXPECT_NE(copy->children[0].get(), source->children[0].get());
  // Checks the deepest level too, since a copy that duplicated only the top levels would still
  // pass the two checks above.
  EXPECT_NE(copy->children[0]->children[0]->children[1].get(),
            source->children[0]->children[0]->children[1].get());

  // Both sides are changed in turn: emptying the copied page must leave the source page with its
  // two children, and the comment set on the source line must not need a counterpart in the copy.
  copy->children[0]->children.clear();
  dynamic_cast<Line&>(*source->children[0]->children[0]->children[1]).comment = "kept";
  EXPECT_EQ(source->children[0]->children.size(), 2u);
  EXPECT_NE(copy->toJson(), source->toJson());
}

TEST(TokenCopyTest, DocumentCopyCanTakeANewFileName) {
  const auto source = std::dynamic_pointer_cast<Document>(sampleDocument());
  source->title = "Stack 1";
  // This overload replaces the file name and carries the rest over. It is reached through a
  // Document pointer, which is why the sample is cast first.
  const auto renamed = source->copyWith(std::string("stack_0002.pdf"));
  EXPECT_EQ(renamed->filename, "stack_0002.pdf");
  EXPECT_EQ(renamed->title, "Stack 1");
  EXPECT_EQ(source->filename, "out.pdf");
  EXPECT_NE(renamed->children[0].get(), source->children[0].get());
  // Changing this single key in the source's map must yield the copy's map, which covers title and
  // the whole subtree in one comparison.
  ScriptJson expected = source->toJson();
  expected["filename"] = "stack_0002.pdf";
  EXPECT_EQ(renamed->toJson(), expected);
  EXPECT_EQ(dynamic_cast<Document&>(*source->copyWith()).filename, "out.pdf");
}

TEST(TokenCopyTest, CallbacksAreSharedByTheCopy) {
  // The callback is the fifth argument and lands in x3, after the pairs x, y and x2, y2; the 1.0
  // behind it is y3.
  auto triangle = std::make_shared<Triangle>(
      0.0, 0.0, 1.0, 0.0,
      ScriptCallback([](ScriptController&, const ScriptJson&) { return ScriptJson(0.5); }), 1.0,
      TokenList{std::make_shared<Fill>("#00ff00"), std::make_shared<Stroke>("#0000ff", 1.0)});
  const auto copy = std::dynamic_pointer_cast<Triangle>(triangle->copyWith());
  ASSERT_TRUE(copy);
  // The copied value must still hold the callback, not the 0.5 that calling it would give.
  EXPECT_EQ(*copy->x3, *triangle->x3);
  ASSERT_EQ(copy->children.size(), 2u);
  EXPECT_EQ(copy->children[0]->type(), TokenType::Fill);
  EXPECT_EQ(copy->children[1]->type(), TokenType::Stroke);
}

TEST(TokenCycleTest, WritingOrCopyingATreeWithACycleFailsWithTheCycleMessage) {
  auto save = std::make_shared<Save>();
  auto inner = std::make_shared<Save>(TokenList{save});
  // Closes the loop from save to inner and back to save. Both links are shared pointers, so
  // emptying the children later also lets the two tokens be freed.
  save->children.push_back(inner);
  auto page = std::make_shared<Page>(TokenList{save});
  // The message names Save because the walk goes page, save, inner and then meets save again while
  // it is still open.
  const std::string message =
      "TokenType.Save: cycle detected in token graph. Token has already been visited (duplicate "
      "tokens are not allowed).";
  EXPECT_EQ(failureOf<std::runtime_error>([&] { page->toJson(); }), message);
  EXPECT_EQ(failureOf<std::runtime_error>([&] { page->copyWith(); }), message);

  // After a failure the tree can be written again once it is mended.
  save->children.clear();
  // Passes only if the failed walks left no token marked as in progress on this thread; a leftover
  // mark would make this sound tree look cyclic.
  EXPECT_NO_THROW(page->toJson());
  inner->children.clear();
}

TEST(TokenCycleTest, SameTokenAtTwoPlacesIsWrittenTwice) {
  auto circle = std::make_shared<Circle>();
  // The first visit to circle has ended before the second begins, so writing sees no cycle.
  // TokenValidation is stricter and would refuse this tree, as its visited set keeps tokens for
  // the whole walk.
  auto page = std::make_shared<Page>(TokenList{circle, circle});
  const ScriptJson written = page->toJson();
  EXPECT_EQ(written["children"].size(), 2u);
  EXPECT_EQ(readMap(written)->children.size(), 2u);
}

}  // namespace
