/*
 * Token trees written as JSON text are read into tokens and passed to TokenValidation::validate
 * with their root's children, and the thrown message, or its absence, is checked. Trees that meet
 * one token object twice are built with make_shared instead, because reading JSON creates a new
 * object for each entry. The last test checks the sets behind these verdicts directly, kind by
 * kind.
 */
#include <gtest/gtest.h>

#include "token_test_support.h"

namespace {

// A tree that validates records a test failure through failureOf and yields an empty string; an
// exception that is not a std::runtime_error passes through to the test.
std::string validationFailure(const TokenPtr& token) {
  return failureOf<std::runtime_error>([&] { TokenValidation::validate(*token, token->children); });
}

TEST(TokenValidationTest, RefusedChildKindsAreNamedInOrderOfFirstOccurrence) {
  struct Case {
    const char* tree;
    const char* message;
  };
  // The message names the parent that refuses, not the root, and only the first such parent: under
  // Document just Colors is reported, although the Page after it holds a refused Path. A kind
  // refused twice is listed once, so Path, Circle, Path gives one name and the singular wording.
  const Case cases[] = {
      {R"({"type":"Page","children":[{"type":"Path"},{"type":"Fill","color":"red"}]})",
       "TokenType.Page: {TokenType.Path, TokenType.Fill} are not valid child tokens."},
      {R"({"type":"Page","children":[{"type":"Path"},{"type":"Circle"},{"type":"Path"}]})",
       "TokenType.Page: {TokenType.Path} is not a valid child token."},
      {R"({"type":"Save","children":[{"type":"Blocks"},{"type":"Triangle"},{"type":"Save"}]})",
       "TokenType.Save: {TokenType.Blocks, TokenType.Triangle} are not valid child tokens."},
      {R"({"type":"Save","children":[{"type":"Save","children":[{"type":"Triangle"}]}]})",
       "TokenType.Save: {TokenType.Triangle} is not a valid child token."},
      {R"({"type":"Document","children":[
           {"type":"Colors","children":[{"type":"Loadfont"}]},
           {"type":"Page","children":[{"type":"Path"}]}]})",
       "TokenType.Colors: {TokenType.Loadfont} is not a valid child token."},
      {R"({"type":"Line","children":[{"type":"Fill"}]})",
       "TokenType.Line: {TokenType.Fill} is not a valid child token."},
      {R"({"type":"Mergepdf","children":[{"type":"Templatepdf"}]})",
       "TokenType.Mergepdf: {TokenType.Templatepdf} is not a valid child token."},
      {R"({"type":"Graphicsstate","children":[{"type":"Graphicsstate"}]})",
       "TokenType.Graphicsstate: {TokenType.Graphicsstate} is not a valid child token."},
      {R"({"type":"Layer","children":[{"type":"Annotation"},{"type":"Layer"}]})",
       "TokenType.Layer: {TokenType.Annotation, TokenType.Layer} are not valid child tokens."},
      {R"({"type":"Pdflib","children":[{"type":"Page"}]})",
       "TokenType.Pdflib: {TokenType.Page} is not a valid child token."},
      {R"({"type":"Textframe","children":[{"type":"Border"},{"type":"CDATA","text":""},{"type":"Image"}]})",
       "TokenType.Textframe: {TokenType.Image} is not a valid child token."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validationFailure(readText(c.tree)), c.message) << c.tree;
  }
}

TEST(TokenValidationTest, AcceptedTreesValidate) {
  const char* trees[] = {
      R"({"type":"Pdflib"})",
      R"({"type":"Strokefillcontext","children":[{"type":"Path","children":[{"type":"Fill"}]}]})",
      R"({"type":"Save","children":[{"type":"Save","children":[{"type":"Rectangle","children":[{"type":"Fill"},{"type":"Stroke"}]}]}]})",
      R"({"type":"Pdflib","children":[{"type":"Document","children":[
           {"type":"Fonts","children":[{"type":"Loadfont"}]},
           {"type":"Layers","children":[{"type":"Makelayer"}]},
           {"type":"Stylesheet","children":[{"type":"CDATA","text":"p {}"}]},
           {"type":"Mergepdf","children":[{"type":"Annotation","children":[{"type":"CDATA","text":"a"}]}]},
           {"type":"Page","children":[
              {"type":"Templatepdf"},
              {"type":"Blocks","children":[{"type":"Pdfblock"},{"type":"Infoblock"}]},
              {"type":"Layer","children":[{"type":"Textframe","children":[{"type":"Border"}]}]},
              {"type":"Line","children":[{"type":"Stroke"}]}]}]}]})",
  };
  for (const char* tree : trees) {
    const TokenPtr token = readText(tree);
    EXPECT_NO_THROW(TokenValidation::validate(*token, token->children)) << tree;
  }
  // Index 3 is the nested document; its root has to be a Pdflib, or the cast would give null.
  // Comparing addresses shows that doValidate returns the very token it was called on.
  auto root = std::dynamic_pointer_cast<Pdflib>(readText(trees[3]));
  EXPECT_EQ(&root->doValidate(), root.get());
}

TEST(TokenValidationTest, TokenMetTwiceFailsWithTheCycleMessage) {
  const std::string circleTwice =
      "TokenType.Circle: cycle detected in token graph. Token has already been visited "
      "(duplicate tokens are not allowed).";
  // Both Saves hold the same Circle object. The graph has no loop, yet the second meeting is
  // refused with the wording used for a real cycle.
  auto circle = std::make_shared<Circle>();
  auto first = std::make_shared<Save>(TokenList{circle});
  auto second = std::make_shared<Save>(TokenList{circle});
  EXPECT_EQ(validationFailure(std::make_shared<Page>(TokenList{first, second})), circleTwice);

  // Here the loop is real: page holds save, save holds inner, and inner holds save again.
  auto page = std::make_shared<Page>();
  auto save = std::make_shared<Save>();
  auto inner = std::make_shared<Save>(TokenList{save});
  save->children.push_back(inner);
  page->children.push_back(save);
  EXPECT_NE(validationFailure(page).find("TokenType.Save: cycle detected in token graph."),
            std::string::npos);
  // save and inner own each other through shared pointers; unless the loop is broken, their counts
  // never reach zero and neither is freed.
  save->children.clear();

  // After the JSON form, a token used twice becomes two equal tokens.
  auto doubled = std::make_shared<Page>(TokenList{circle, circle});
  // Visits are told apart by object, not by content: the two circles read back are separate
  // objects, so the tree passes.
  const TokenPtr converted = readMap(doubled->toJson());
  EXPECT_NO_THROW(TokenValidation::validate(*converted, converted->children));
}

// With using enum in the function body, names such as Page and Save mean TokenType values here and
// hide the token classes of the same names.
TEST(TokenValidationTest, AllowedChildrenOfEveryKindMatchTheRules) {
  using enum TokenType;
  EXPECT_EQ(allowedChildrenOf(Page).size(), 29u);
  EXPECT_EQ(allowedChildrenOf(Mergepdf).size(), 28u);
  EXPECT_EQ(allowedChildrenOf(Layer).size(), 26u);
  EXPECT_EQ(allowedChildrenOf(Graphicsstate).size(), 25u);
  EXPECT_EQ(allowedChildrenOf(Save).size(), 23u);
  EXPECT_TRUE(allowedChildrenOf(Save).contains(Save));
  EXPECT_FALSE(allowedChildrenOf(Save).contains(Blocks));
  EXPECT_EQ(allowedChildrenOf(Strokefillcontext).size(), 13u);
  EXPECT_EQ(allowedChildrenOf(Textframe), (TokenTypeSet{Border, CDATA}));
  EXPECT_EQ(allowedChildrenOf(Annotation), (TokenTypeSet{CDATA}));
  EXPECT_EQ(allowedChildrenOf(Line), (TokenTypeSet{Stroke}));
  EXPECT_EQ(allowedChildrenOf(Triangle), (TokenTypeSet{Fill, Stroke}));

  // Path only in a Strokefillcontext; Fill and Stroke only in graphics tokens
  // and Strokefillcontext; Templatepdf only on a Page.
  for (TokenType parent : enumValues<TokenType>()) {
    const TokenTypeSet& allowed = allowedChildrenOf(parent);
    // Comparing two truth values tests both directions: the kind must be present under the named
    // parent and absent under the others.
    EXPECT_EQ(allowed.contains(Path), parent == Strokefillcontext) << enumName(parent);
    EXPECT_EQ(allowed.contains(Templatepdf), parent == Page) << enumName(parent);
    const bool graphics = parent == Arc || parent == Circle || parent == Ellipse ||
                          parent == Path || parent == Polygon || parent == Polyline ||
                          parent == Rectangle || parent == Shape || parent == Triangle ||
                          parent == Strokefillcontext;
    EXPECT_EQ(allowed.contains(Fill), graphics) << enumName(parent);
    // Line takes Stroke but not Fill, which is why it is left out of graphics and added only here.
    EXPECT_EQ(allowed.contains(Stroke), graphics || parent == Line) << enumName(parent);
    EXPECT_EQ(allowed.contains(Annotation), parent == Page || parent == Mergepdf);
    // Every token answers the set of its kind.
    const TokenPtr token = visitTokenClass(parent, [](auto kind) -> TokenPtr {
      // kind serves only as a tag whose nested type names the token class, so each class must be
      // default-constructible.
      return std::make_shared<typename decltype(kind)::type>();
    });
    EXPECT_EQ(token->type(), parent);
    // Addresses are compared, so a token that answers with an equal copy of the set fails.
    EXPECT_EQ(&token->allowedChildren(), &allowed);
  }
}

}  // namespace
