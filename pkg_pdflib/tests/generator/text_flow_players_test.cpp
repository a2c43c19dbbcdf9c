// The text flow players: exact engine calls and option lists on the
// recording fake engine.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/text_flow_players.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "player_test_support.h"

using ::testing::ElementsAre;

namespace {

// The wrapper is declared before the controller built on it, and the setup before both, so
// destruction runs in reverse and the controller goes first. Tests call doPlay for the whole
// protocol, or onBegin alone where the calls up to the fit are enough.
class TextFlowPlayersTest : public ::testing::Test {
 protected:
  explicit TextFlowPlayersTest(const std::string& version = "10_0_0") : setup(version) {
    wrapper = setup.wrapper();
    controller = std::make_unique<ScriptController>(*wrapper);
    // Drops whatever building the wrapper and the controller logged, so that the exact call lists
    // below start with the player's own first call.
    setup.engine.clearLog();
  }

  // CDATA players holding the texts.
  TokenList texts(std::initializer_list<const char*> parts) {
    TokenList list;
    for (const char* part : parts) {
      auto cdata = makePlayer<CdataPlayer>(*controller);
      cdata->text = part;
      list.push_back(cdata);
    }
    return list;
  }

  // The corners give a box 200 wide and 100 high, the same size as the one textframe() sets by
  // width and height, so expected fit boxes can be compared between the two.
  std::shared_ptr<TextflowPlayer> textflow(TokenList children) {
    auto player = makePlayer<TextflowPlayer>(*controller);
    player->llx = 50;
    player->lly = 700;
    player->urx = 250;
    player->ury = 800;
    player->children = std::move(children);
    return player;
  }

  std::shared_ptr<TextframePlayer> textframe(TokenList children) {
    auto player = makePlayer<TextframePlayer>(*controller);
    player->x = 10;
    player->y = 20;
    player->width = 200;
    player->height = 100;
    player->children = std::move(children);
    return player;
  }

  // The one create_textflow call, whose text may span several lines of the
  // log.
  std::string created() const {
    // The log is joined again because a line feed inside the text would otherwise look like the
    // end of the call.
    std::string log;
    for (const std::string& line : setup.engine.calls()) log += line + "\n";
    const auto start = log.find("PDF_create_textflow(");
    // An empty result means that no textflow was created. The search stops at the first creation,
    // so a test playing several flows has to clear the log in between.
    if (start == std::string::npos) return "";
    // The call ends where a following line starts with "PDF_". If nothing follows, the length runs
    // past the end and substr cuts it to the rest of the log.
    return log.substr(start, log.find("\nPDF_", start) - start);
  }

  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper;
  std::unique_ptr<ScriptController> controller;
};

class TextFlowPlayersOnGeneration8Test : public TextFlowPlayersTest {
 protected:
  // Runs the same fixture on an 8.0.0 engine, for behaviour that depends on the engine generation.
  TextFlowPlayersOnGeneration8Test() : TextFlowPlayersTest("8_0_0") {}
};

// The translation puts the lower left corner at the origin, so the fit box is 0, 0 to 250 - 50 =
// 200 and 800 - 700 = 100. The paragraph's closing line feed is gone from the created text, and
// the double blank in the text options has become a single one.
TEST_F(TextFlowPlayersTest, TextflowFitsIntoItsBoxAtTheMovedOrigin) {
  auto flow = textflow(texts({"<p>Hallo</p>"}));
  flow->name = "adres";
  flow->rotate = "45";
  flow->textoptions = "fontname=Arial  fontsize=12";
  flow->options = "fitmethod=auto";
  // A handle other than the fake's usual first one shows that the number from the creation is what
  // reaches both the fit call and the dictionary entry.
  setup.engine.setNumber("PDF_create_textflow", 7);
  flow->doPlay();
  EXPECT_THAT(
      setup.engine.calls(),
      ElementsAre(
          "PDF_save(#1)", "PDF_translate(#1, 50.0, 700.0)", "PDF_rotate(#1, 45.0)",
          R"(PDF_create_textflow(#1, "Hallo", 0, "begoptlistchar=0x3c fontname=Arial fontsize=12"))",
          R"(PDF_fit_textflow(#1, 7, 0.0, 0.0, 200.0, 100.0, "fitmethod=auto"))",
          "PDF_restore(#1)"));
  EXPECT_EQ(controller->dictData().textflows.at("adres"), 7);
}

TEST_F(TextFlowPlayersTest, TextframeFitsInsideItsIndentsAndBorder) {
  // The left edge is indentLeft 5 plus the left thickness 2, so 7, and the top thickness 2 becomes
  // the lower y. The far edges are 200 - 2 = 198 and 100 - 2 = 98, so the right thickness of 10
  // has no effect.
  auto border = std::make_shared<Border>("#000000", 2);
  border->borderThicknessRight = 10;  // only top and left count
  auto frame = textframe({border, std::make_shared<Cdata>("x")});
  frame->indentLeft = 5;
  frame->rotate = 90;
  // The children here are data forms, which doPlay would refuse, so the begin step is called
  // directly. That is also why the list ends with the fit and holds no PDF_restore.
  frame->onBegin();
  EXPECT_THAT(setup.engine.calls(),
              ElementsAre("PDF_save(#1)", "PDF_translate(#1, 10.0, 20.0)", "PDF_rotate(#1, 90.0)",
                          R"(PDF_create_textflow(#1, "x", 0, "begoptlistchar=0x3c "))",
                          R"(PDF_fit_textflow(#1, 1, 7.0, 2.0, 198.0, 98.0, ""))"));
  EXPECT_TRUE(controller->dictData().textflows.empty());

  setup.engine.clearLog();
  // Different thicknesses tell the sides apart: left edge 0 + 1 = 1, lower y 3 + 4 = 7, right edge
  // 200 - 6 - 1 = 193, upper y 100 - 4 = 96. The border follows the text this time, so its place
  // among the children does not matter.
  auto sides = std::make_shared<Border>("#000000", 2);
  sides->borderThicknessTop = 4;
  sides->borderThicknessLeft = 1;
  auto second = textframe({std::make_shared<Cdata>("x"), sides});
  second->indentTop = 3;
  second->indentRight = 6;
  second->onBegin();
  EXPECT_EQ(setup.engine.calls().back(), R"(PDF_fit_textflow(#1, 2, 1.0, 7.0, 193.0, 96.0, ""))");

  setup.engine.clearLog();
  // Without a border the indents stand alone: the left edge is 5 and the upper y is 100 - 8 = 92.
  auto plain = textframe(texts({"x"}));
  plain->indentLeft = 5;
  plain->indentBottom = 8;
  plain->onBegin();
  EXPECT_EQ(setup.engine.calls().back(), R"(PDF_fit_textflow(#1, 3, 5.0, 0.0, 200.0, 92.0, ""))");
}

TEST_F(TextFlowPlayersTest, TextPreparation) {
  // The last field holds the arguments of the creation call after the document handle; the loop
  // below adds the opening and the closing bracket.
  struct Case {
    const char* name;
    std::string flowtype;
    TokenList children;
    std::string textoptions;
    std::string stylesheet;
    std::string created;
  };
  // The number after begoptlistchar is the hexadecimal code of the character that opens an option
  // list: 0x3c is "<", 0x3b is ";", 0x5b is "[" and 0x61 is "a". Markup starts from "<" and moves
  // away if the text contains it, while the other flow types take the first character of their
  // text. In the last case the blank after the line feed and the one after the soft hyphen
  // disappear, but the blank joining the two texts stays.
  const Case cases[] = {
      {"markup texts are joined by line feeds", "xhtml", texts({"a", "b"}), "", "",
       R"("a)"
       "\n"
       R"(b", 0, "begoptlistchar=0x3c ")"},
      {"a declared option-list character stays", "xhtml", texts({"a"}), "begoptlistchar=0x25", "",
       R"("a", 0, "begoptlistchar=0x25")"},
      {"text holding < moves the character", "XHTML", texts({"<p>a &lt; b</p>"}), "", "",
       R"("a < b", 0, "begoptlistchar=0x3b ")"},
      {"one trailing line feed goes", "xhtml", texts({"<p>a</p><p>b</p>"}), "", "",
       R"("a)"
       "\n"
       R"(b", 0, "begoptlistchar=0x3c ")"},
      {"stylesheet macros go in front", "xhtml", texts({"<p>x</p>"}), "fontsize=9",
       "p {fontname=Arial fontsize=10}",
       R"("<macro {)"
       "\n"
       R"(p {fontname=Arial fontsize=10})"
       "\n"
       R"(}><&p><fontname=Arial encoding=unicode fontsize=10>x", 0, "begoptlistchar=0x3c fontsize=9")"},
      {"a macro block of its own keeps the stylesheet out", "pdflib",
       texts({"<macro {a {fontsize=9}}><&a>x"}), "", "p {fontsize=10 leading=12}",
       R"("<macro {a {fontsize=9}}><&a>x", 0, "begoptlistchar=0x3c ")"},
      {"a stylesheet that is a macro block already", "xhtml", texts({"x"}), "",
       "<macro {p {fontsize=10}}>", R"("<macro {p {fontsize=10}}>x", 0, "begoptlistchar=0x3c ")"},
      {"other flow types open with their first character", "pdflib", texts({"[fontsize=9>x"}), "",
       "", R"("[fontsize=9>x", 0, "begoptlistchar=0x5b ")"},
      {"plain text is joined by blanks and loses blanks after breaks", "text",
       texts({"a\n b", "c\u00AD d"}), "", "", "\"a\nb c\u00ADd\", 0, \"begoptlistchar=0x61 \""},
  };
  for (const Case& c : cases) {
    // The controller is shared by the cases, so the log is emptied and the stylesheet set anew for
    // each; otherwise created() would return the first case's call.
    setup.engine.clearLog();
    controller->dictData().stylesheet = c.stylesheet;
    auto flow = textflow(c.children);
    flow->flowtype = c.flowtype;
    flow->textoptions = c.textoptions;
    flow->onBegin();
    EXPECT_EQ(created(), "PDF_create_textflow(#1, " + c.created + ")") << c.name;
  }
}

// A textframe joins the two texts with a line feed even for plain text and keeps the blank after
// it. A textflow would join them with a blank and drop blanks after breaks.
TEST_F(TextFlowPlayersTest, TextframeConvertsTheFlowTypeTextLikeAnyOther) {
  auto frame = textframe(texts({"a", " b"}));
  frame->flowtype = "text";
  frame->onBegin();
  EXPECT_EQ(created(), "PDF_create_textflow(#1, \"a\n b\", 0, \"begoptlistchar=0x61 \")");
}

TEST_F(TextFlowPlayersTest, Failures) {
  // The engine reports a failed creation as -1. The answer stays in force until it is replaced, so
  // it also makes the textframe below fail.
  setup.engine.setNumber("PDF_create_textflow", -1);
  try {
    textflow(texts({"<p>kapot</p>"}))->onBegin();
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    // The message quotes the prepared text, without its paragraph tags.
    EXPECT_STREQ(error.what(), "Could not create textflow from kapot");
  }
  EXPECT_THROW(textframe(texts({"x"}))->onBegin(), std::runtime_error);

  // Creation has to succeed again, or the plays would fail before they reach the fit result under
  // test.
  setup.engine.setNumber("PDF_create_textflow", 3);
  setup.engine.setText("PDF_fit_textflow", "_boxempty");
  // The two lambdas have different types, so they are wrapped in std::function to share one list.
  for (auto play : {std::function<void()>([&] { textflow(texts({"x"}))->onBegin(); }),
                    std::function<void()>([&] { textframe(texts({"x"}))->onBegin(); })}) {
    try {
      play();
      ADD_FAILURE();
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Textframe without dimensions (or frame too small?)");
    }
  }
  // A full box is accepted: what does not fit is cut off.
  setup.engine.setText("PDF_fit_textflow", "_boxfull");
  EXPECT_NO_THROW(textflow(texts({"x"}))->onBegin());
  EXPECT_NO_THROW(textframe(texts({"x"}))->onBegin());
  // Markup that is not well-formed ends the play.
  EXPECT_THROW(textflow(texts({"<p>open"}))->onBegin(), std::runtime_error);
}

// On this generation a textflow ignores the "_boxempty" answer that makes it fail on 10.0.0, while
// a textframe still throws.
TEST_F(TextFlowPlayersOnGeneration8Test, AnEmptyBoxPassesForTextflowsOnly) {
  setup.engine.setText("PDF_fit_textflow", "_boxempty");
  EXPECT_NO_THROW(textflow(texts({"x"}))->onBegin());
  EXPECT_THROW(textframe(texts({"x"}))->onBegin(), std::runtime_error);
}

// With a page width of 400, llx is 400 / 4 = 100 and urx is 400 - 100 = 300, so the box is 200
// wide. The callback gives lly 10, and 20.333333 - 10 leaves a height of 10.333333. Expressions,
// callbacks and plain numbers are therefore resolved before the subtraction.
TEST_F(TextFlowPlayersTest, ScriptedCoordinatesAndALaterNameReplacesTheEntry) {
  controller->dictData().mediaBox = MediaBox(0, 0, 400, 300);
  auto flow = textflow(texts({"x"}));
  flow->name = "t";
  flow->llx = "page_width / 4";
  flow->urx = "page_width - 100";
  flow->lly = ScriptValue([](ScriptController&, const ScriptJson&) -> ScriptJson { return 10; });
  flow->ury = ScriptValue(1.0 / 3 + 20);
  flow->onBegin();
  const auto calls = setup.engine.calls();
  EXPECT_THAT(calls, ::testing::Contains("PDF_translate(#1, 100.0, 10.0)"));
  EXPECT_EQ(calls.back(), R"(PDF_fit_textflow(#1, 1, 0.0, 0.0, 200.0, 10.333333, ""))");
  // The unnamed flow takes handle 2 and leaves "t" alone; the next flow of that name gets handle 3
  // and overwrites the 1 stored first.
  textflow(texts({"y"}))->onBegin();
  auto again = textflow(texts({"z"}));
  again->name = "t";
  again->onBegin();
  EXPECT_EQ(controller->dictData().textflows.at("t"), 3);
}

}  // namespace
