/*
 * Exercises the way from a script map to tokens: type checks, enumeration names, number
 * conversion, skipped children and the factory that builds child tokens. A token's own fields are
 * read through its table, while child maps go to the factory installed on the current thread. A
 * TokenFactoryScope installs a factory and puts the earlier one back when it ends, so tests that
 * call readToken or a factory directly manage the scope themselves. The last test swaps in a
 * factory that builds a derived class for one kind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "token_test_support.h"

namespace {

TEST(TokenReadingTest, ValuesOfTheWrongJsonTypeFailWithATypeError) {
  // Each map has one fault, such as a number given as text, a flag given as a number, or a map
  // where an array is needed. The last one hides the fault two levels below the root, so the error
  // has to pass out of the nested child reads.
  const char* cases[] = {
      R"({"type":"Document","filename":3})",
      R"({"type":"Page","masterpage":"2"})",
      R"({"type":"Stroke","miterLimit":"10"})",
      R"({"type":"Stroke","color":1})",
      R"({"type":"Circle","clip":"true"})",
      R"({"type":"Arc","closed":1})",
      R"({"type":"Path","path":[]})",
      R"({"type":"Polygon","points":[1,2,3,4,5,6]})",
      R"({"type":"Shape","points":"1 2 3 4 5 6"})",
      R"({"type":"Textframe","fillAlpha":"0.5"})",
      R"({"type":"Textframe","dumpVariables":"false"})",
      R"({"type":"Makespotcolor","c":0.5})",
      R"({"type":"Loadfont","options":{"embedding":true}})",
      R"({"type":"Pdfblock","row":"1"})",
      R"({"type":"Annotation","title":5})",
      R"({"type":"Blocks","showgrid":"false"})",
      R"({"type":"Templatetext","useBlock":0})",
      R"({"type":"Page","comment":12})",
      R"({"type":"Page","children":{"type":"Page"}})",
      R"({"type":"CDATA"})",
      R"({"type":"CDATA","text":7})",
      R"({"type":"Pdflib","children":[{"type":"Document","children":[{"type":"Page","width":1,"masterpage":true}]}]})",
  };
  for (const char* text : cases) {
    EXPECT_THROW(readText(text), ScriptTypeError) << text;
  }
  // The text names the token kind, the key, the wanted type and the type found; a missing key is
  // reported in the same form.
  EXPECT_EQ(failureOf<ScriptTypeError>([] { readText(R"({"type":"Page","masterpage":"2"})"); }),
            R"(Page: "masterpage" must be a number, but is a text)");
  EXPECT_EQ(failureOf<ScriptTypeError>([] { readText(R"({"type":"CDATA"})"); }),
            R"(CDATA: "text" must be a text, but is missing)");
}

TEST(TokenReadingTest, EnumerationTextsMustNameAMemberExactly) {
  struct Case {
    const char* map;
    const char* message;
  };
  // Matching is case-sensitive and goes by member name, so "3D" fails although ThreeD exists. The
  // number 2 for linejoin is not taken as an index: it is reported as an unsupported value, with
  // the same exception type as a wrong name.
  const Case cases[] = {
      {R"({"type":"Mergepdf","orientation":"Portrait"})",
       "`Portrait` is not one of the supported values: portrait, landscape, unknown"},
      {R"({"type":"Stroke","linecap":"square"})",
       "`square` is not one of the supported values: butt, round, projecting"},
      {R"({"type":"Stroke","linejoin":2})",
       "`2` is not one of the supported values: miter, round, bevel"},
      {R"({"type":"Pdfblock","orientate":"West"})",
       "`West` is not one of the supported values: north, east, south, west, undefined"},
      {R"({"type":"Annotation","annotationType":"3D"})",
       "`3D` is not one of the supported values: ThreeD, Circle, FileAttachment, FreeText, "
       "Highlight, Ink, Line, Link, Movie, Polygon, Polyline, Popup, RichMedia, Square, Squiggly, "
       "Stamp, StrikeOut, Text, Underline"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failureOf<std::invalid_argument>([&] { readText(c.map); }), c.message) << c.map;
  }
  auto block = readText(R"({"type":"Infoblock","orientate":"west"})");
  EXPECT_EQ(dynamic_cast<Infoblock&>(*block).orientate, FitOrientation::west);
  auto annotation = readText(R"({"type":"Annotation","annotationType":"ThreeD"})");
  EXPECT_EQ(dynamic_cast<Annotation&>(*annotation).annotationType, AnnotationType::ThreeD);
}

TEST(TokenReadingTest, TypeMustNameATokenKindExactly) {
  // CDATA is spelled in capitals in scripts, so the C++ class name Cdata is refused just like the
  // lower-case form.
  for (const char* text : {R"({"type":"cdata","text":""})", R"({"type":"Cdata","text":""})",
                           R"({"type":"page"})", R"({"type":"Circles"})"}) {
    const std::string message = failureOf<std::invalid_argument>([&] { readText(text); });
    // The message must hold both the fixed phrase and the offending name, so the script's writer
    // can find the place.
    EXPECT_NE(message.find("No enum value with that name"), std::string::npos) << message;
    EXPECT_NE(message.find(ScriptJson::parse(text)["type"].get<std::string>()), std::string::npos);
  }
  // A missing, null or numeric type is a type error, not an unknown name; 26 is not looked up as a
  // position in the enumeration.
  for (const char* text : {R"({"text":"x"})", R"({"type":null})", R"({"type":26})"}) {
    EXPECT_THROW(readText(text), ScriptTypeError) << text;
  }
  // At the root an array is an error, even around a valid page, while inside children such an
  // array is merely skipped.
  EXPECT_THROW(readText(R"([{"type":"Page"}])"), ScriptTypeError);
  EXPECT_EQ(readText(R"({"type":"CDATA","text":"x"})")->type(), TokenType::CDATA);
  EXPECT_EQ(readText(R"({"type":"Page"})")->type(), TokenType::Page);
}

TEST(TokenReadingTest, ChildrenThatAreNotMapsAreSkipped) {
  const TokenPtr page = readText(
      R"({"type":"Page","children":[3,{"type":"Circle"},"Line",[{"type":"Line"}],null,{"type":"Rectangle"}]})");
  // Of the six entries two are maps, and they keep their order. The array holding a Line map is
  // not opened, so no Line appears.
  ASSERT_EQ(page->children.size(), 2u);
  EXPECT_EQ(page->children[0]->type(), TokenType::Circle);
  EXPECT_EQ(page->children[1]->type(), TokenType::Rectangle);
}

TEST(TokenReadingTest, ChildMapsNeedAnInstalledFactory) {
  // The test needs a thread without a factory; a scope left behind by earlier work on this thread
  // would show up here.
  ASSERT_EQ(IToken::tokenFactory(), nullptr);
  const ScriptJson empty = ScriptJson::parse(R"({"type":"Pdflib","children":[]})");
  EXPECT_TRUE(readToken<Pdflib>(empty)->children.empty());
  // The number and the text are passed over before a factory is asked for, so having none does no
  // harm.
  const ScriptJson noMaps = ScriptJson::parse(R"({"type":"Pdflib","children":[1,"x"]})");
  EXPECT_TRUE(readToken<Pdflib>(noMaps)->children.empty());
  const ScriptJson withChild =
      ScriptJson::parse(R"({"type":"Pdflib","children":[{"type":"Document"}]})");
  // The Pdflib token itself can be read without a factory, as its class is named in the call; the
  // Document map below it cannot.
  EXPECT_THROW(readToken<Pdflib>(withChild), std::logic_error);

  {
    // The factory is declared before the scope, so it is destroyed after the scope has uninstalled
    // it.
    DataTokenFactory factory;
    TokenFactoryScope scope(factory);
    EXPECT_EQ(IToken::tokenFactory(), &factory);
    EXPECT_EQ(readToken<Pdflib>(withChild)->children.size(), 1u);
  }
  EXPECT_EQ(IToken::tokenFactory(), nullptr);
}

// Each thread converts with the factory it installed, and a conversion
// nested in another on one thread restores the outer factory afterwards.
TEST(TokenReadingTest, FactoriesAreInstalledPerThreadAndNest) {
  const ScriptJson tree = ScriptJson::parse(
      R"({"type":"Pdflib","children":[{"type":"Document","children":[{"type":"Page"}]}]})");
  {
    DataTokenFactory outer;
    TokenFactoryScope outerScope(outer);
    {
      DataTokenFactory inner;
      TokenFactoryScope innerScope(inner);
      EXPECT_EQ(IToken::tokenFactory(), &inner);
      // The Document below the root is built through the inner factory, since that is the one
      // installed while this call runs.
      EXPECT_EQ(inner.fromJson(tree)->children.size(), 1u);
    }
    // The inner scope has ended, so the thread must be back at the outer factory rather than at
    // none.
    EXPECT_EQ(IToken::tokenFactory(), &outer);
  }

  // Four threads add to these counters at once, so they are atomic; they are compared after all
  // threads have been joined.
  std::atomic<int> wrongFactory = 0;
  std::atomic<int> wrongTree = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        // A new factory in each of the 200 rounds means that a pointer leaking in from another
        // thread, or from an earlier round, would have a chance to differ from this one.
        DataTokenFactory factory;
        TokenFactoryScope scope(factory);
        const TokenPtr root = factory.fromJson(tree);
        if (IToken::tokenFactory() != &factory) ++wrongFactory;
        if (root->children.size() != 1 || root->children[0]->children.size() != 1) ++wrongTree;
      }
      // With the last scope gone, the thread must be back at the null it started with.
      if (IToken::tokenFactory() != nullptr) ++wrongFactory;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrongFactory, 0);
  EXPECT_EQ(wrongTree, 0);
}

TEST(TokenReadingTest, NumbersAreTruncatedForIntegersAndWidenedForReals) {
  // Fractions are cut towards zero: 2.9 becomes 2, and -2.5 becomes -2 where rounding down would
  // give -3.
  const auto merge = readText(R"({"type":"Mergepdf","page":2.9})");
  EXPECT_EQ(dynamic_cast<Mergepdf&>(*merge).page, 2);
  const auto block = readText(R"({"type":"Pdfblock","column":-2.5,"fontsize":1})");
  EXPECT_EQ(dynamic_cast<Pdfblock&>(*block).column, -2);
  const auto templatePdf = readText(R"({"type":"Templatepdf","page":3.7})");
  // The dumped form tells the types apart: "3" shows an integer was stored, and "10.0" below shows
  // that a whole number became a real.
  EXPECT_EQ(templatePdf->toJson()["page"].dump(), "3");
  const auto stroke = readText(R"({"type":"Stroke","miterLimit":10})");
  EXPECT_EQ(stroke->toJson()["miterLimit"].dump(), "10.0");
  const auto frame = readText(R"({"type":"Textframe","indentLeft":2})");
  EXPECT_EQ(frame->toJson()["indentLeft"].dump(), "2.0");
  // 1e12 does not fit an int, so it is refused instead of being cut to some other number.
  EXPECT_THROW(readText(R"({"type":"Pdf","page":1e12})"), ScriptTypeError);
}

TEST(TokenReadingTest, UncheckedValuesAreKeptAsFound) {
  // These three keys accept a JSON value of another type without complaint. The check depends on
  // the field and not on the key's name: options on a Loadfont must be a text, yet a number passes
  // here.
  const auto page =
      readText(R"({"type":"Page","width":"page_width * 2","height":[1],"options":5})");
  const ScriptJson written = page->toJson();
  EXPECT_EQ(written["width"], "page_width * 2");
  EXPECT_EQ(written["height"], ScriptJson::array({1}));
  EXPECT_EQ(written["options"], 5);

  // sy was not given and has no default, so it is left out on writing instead of appearing as null
  // or zero.
  const auto skew = readText(R"({"type":"Skew","sx":10})");
  EXPECT_EQ(keysOf(skew->toJson()), (std::vector<std::string>{"type", "sx", "children"}));
  // name, filename and scale come from defaults and rotate from the map, yet rotate stands before
  // scale: the order follows the table, not the input.
  const auto image = readText(R"({"type":"Image","rotate":90})");
  EXPECT_EQ(keysOf(image->toJson()),
            (std::vector<std::string>{"type", "name", "filename", "rotate", "scale", "children"}));
  // A key without a row in the table is ignored on reading, so unknownKey does not come back.
  const auto flow = readText(R"({"type":"Textflow","llx":10,"unknownKey":"x"})");
  EXPECT_EQ(keysOf(flow->toJson()),
            (std::vector<std::string>{"type", "name", "llx", "rotate", "flowtype", "children"}));
}

TEST(TokenReadingTest, CdataKeepsNoComment) {
  const auto cdata =
      readText(R"({"type":"CDATA","text":"p {fontname=Arial fontsize=14}","comment":"style"})");
  // The comment disappears without an error, while the empty children list is still written.
  EXPECT_EQ(cdata->toJson().dump(),
            R"({"type":"CDATA","text":"p {fontname=Arial fontsize=14}","children":[]})");
}

// A player form derives from the data form and is read by the same table.
class PlayedRectangle : public Rectangle {
 public:
  // No row of the rectangle table covers this member, so reading leaves it false and writing does
  // not show it.
  bool mustFill = false;
};

// Builds PlayedRectangle for Rectangle maps and the plain data class for the other kinds. It
// replaces the one call through which tokens are made, so a swapped class can appear at any depth
// while this factory is installed.
class PlayerFactory : public ITokenFactory {
 public:
  TokenPtr fromJson(const ScriptJson& map) override {
    // visitTokenClass turns the type found at run time into a class known at compile time. The
    // stated return type gives every instantiation the same result, although the two branches read
    // different classes.
    return visitTokenClass(tokenTypeOfMap(map), [&]<class X>(std::type_identity<X>) -> TokenPtr {
      if constexpr (std::is_same_v<X, Rectangle>) {
        return readToken<PlayedRectangle>(map);
      } else {
        return readToken<X>(map);
      }
    });
  }
};

TEST(TokenReadingTest, InjectedFactoryBuildsItsOwnFormOfEachKind) {
  PlayerFactory factory;
  TokenFactoryScope scope(factory);
  // The direct call builds the Page; its Rectangle comes from the installed factory, so without
  // the scope above this would fail.
  const TokenPtr page = factory.fromJson(ScriptJson::parse(
      R"({"type":"Page","children":[{"type":"Rectangle","llx":1,"clip":true,"comment":"c"}]})"));
  auto* played = dynamic_cast<PlayedRectangle*>(page->children.at(0).get());
  // Stops the test here, since the lines below dereference the cast result.
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(played->clip);
  EXPECT_EQ(played->comment, "c");
  EXPECT_EQ(*played->llx, ScriptValue(1));

  const TokenPtr copy = played->copyWith();
  // copyWith makes a plain Rectangle, so player state is not carried over. The written maps still
  // agree because mustFill is not part of them.
  EXPECT_EQ(dynamic_cast<PlayedRectangle*>(copy.get()), nullptr) << "copies are data forms";
  EXPECT_EQ(copy->toJson(), played->toJson());
}

}  // namespace
