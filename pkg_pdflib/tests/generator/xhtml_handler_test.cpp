/*
 * Checks how markup becomes text with inline option lists for the engine's textflows. A test puts
 * a stylesheet and, where needed, loaded fonts into the controller's dictionary, and the handler
 * looks them up while it converts. Elements with a matching style produce a macro call such as
 * "<&p>", followed by the options spelled out. The handler also keeps the character that opens
 * these lists, which changes when the text itself contains it, so tests that depend on the
 * starting character use a new handler.
 */
#include "pkg_pdflib/generator/xhtml_handler.h"

#include <gtest/gtest.h>

#include "pkg_pdflib/script_controller.h"
#include "wrapper_fixture.h"

namespace {

class XhtmlHandlerTest : public ::testing::Test {
 protected:
  XhtmlHandlerTest() : wrapper(setup.wrapper()), controller(*wrapper) {}

  // Uses the fixture's one handler, so a test can read its optionListChar after the conversion.
  std::string convert(const std::string& text, const std::string& flowtype = "xhtml") {
    return handler.getPdflibText(text, flowtype);
  }

  // Members are initialised in this order: the wrapper comes from the setup, the controller needs
  // the wrapper and the handler needs the controller.
  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper;
  ScriptController controller;
  XhtmlHandler handler{controller};
};

TEST_F(XhtmlHandlerTest, ParagraphsEndWithOneLineFeedEach) {
  struct Case {
    const char* markup;
    const char* expected;
  };
  const Case cases[] = {
      {"<p>Hallo</p><p>Welt</p>", "Hallo\nWelt\n"},
      // An empty paragraph at the end adds no second line feed.
      {"<p>Hallo</p><p></p>", "Hallo\n"},
      // A line feed between paragraphs is text and stays.
      {"<p>Hallo</p>\n<p>Welt</p>", "Hallo\n\nWelt\n"},
      {"plain &amp; simple &#8364;", "plain & simple \u20AC"},
      // Unknown elements and styles write nothing of their own.
      {"<div><span>x</span></div>", "x"},
  };
  for (const Case& c : cases) {
    // A new handler for each case keeps the option-list character of one conversion from affecting
    // the next.
    XhtmlHandler fresh(controller);
    EXPECT_EQ(fresh.getPdflibText(c.markup, "xhtml"), c.expected) << c.markup;
    EXPECT_EQ(fresh.optionListChar, '<');
  }
}

TEST_F(XhtmlHandlerTest, OtherFlowTypesPassUnchangedAndXhtmlIgnoresLetterCase) {
  // The markup comment would end an xhtml conversion with an exception; here it passes because the
  // text is not parsed.
  EXPECT_EQ(convert("<p>a<!-- x --></p>", "pdflib"), "<p>a<!-- x --></p>");
  EXPECT_EQ(convert("<p>a</p>", "text"), "<p>a</p>");
  EXPECT_EQ(convert("<p>a</p>", "XHTML"), "a\n");
}

// The options written after the macro call are not a copy of the entry: a font name gains an
// encoding, and leading is left out.
TEST_F(XhtmlHandlerTest, StyledParagraphCallsItsMacroAndSetsItsOptions) {
  controller.dictData().stylesheet =
      "body { fontname=Arial fontsize=10 } small { fontsize=7px leading=8 } one { fontsize=7 }";
  EXPECT_EQ(convert("<p style=\"body\">Hallo <u>onder</u> eind</p>"),
            "<&body><fontname=Arial encoding=unicode fontsize=10>Hallo "
            "<underline=true>onder<underline=false> eind\n");
  // An element named like an entry calls it; its sizes lose "px".
  EXPECT_EQ(convert("<small>k</small>"), "<&small><fontsize=7>k");
  // A single option without a blank is no property list: only the macro call.
  EXPECT_EQ(convert("<one>k</one>"), "<&one>k");
}

// The encoding recorded for a loaded font replaces the default. Once the record is gone the output
// falls back to unicode, although the font is still listed as loaded.
TEST_F(XhtmlHandlerTest, LoadedFontsTakeTheirEncoding) {
  controller.dictData().stylesheet = "body { fontname=Arial fontsize=10 }";
  controller.dictData().fonts["Arial"] = 3;
  controller.dictData().fontEncodings["Arial"] = "winansi";
  EXPECT_EQ(convert("<p style=\"body\">x</p>"),
            "<&body><fontname=Arial encoding=winansi fontsize=10>x\n");
  controller.dictData().fontEncodings.clear();
  EXPECT_EQ(convert("<p style=\"body\">x</p>"),
            "<&body><fontname=Arial encoding=unicode fontsize=10>x\n");
}

// Closing an element restores the font of the element around it. Italic inside bold stays
// ArialBold, so the inner switches repeat that name, and Arial returns when the strong element
// closes.
TEST_F(XhtmlHandlerTest, ItalicAndBoldSwitchTheFontNameAndBack) {
  controller.dictData().stylesheet = "p { font-family:Arial; font-size:12px }";
  EXPECT_EQ(convert("<p>a <em>b</em> <strong>c <i>d</i></strong></p>"),
            "<&p><fontname=Arial encoding=unicode fontsize=12>a "
            "<fontname=ArialItalic encoding=unicode>b<fontname=Arial encoding=unicode> "
            "<fontname=ArialBold encoding=unicode>c "
            "<fontname=ArialBold encoding=unicode>d<fontname=ArialBold encoding=unicode>"
            "<fontname=Arial encoding=unicode>\n");
}

TEST_F(XhtmlHandlerTest, JustifiedParagraphs) {
  controller.dictData().stylesheet = "p { text-align:Justify } quote { text-align:justify }";
  // Without a style attribute the key is "p": the alignment is written.
  EXPECT_EQ(convert("<p>een<?pdflib nextline?>twee</p>"),
            "<&p><alignment=justify maxspacing=5000>een<lastalignment=justify>\x13"
            "twee<lastalignment=left>\n");
  // With one the key is the style's name: no alignment option of its own.
  EXPECT_EQ(convert("<p style=\"quote\">x</p>"), "<&quote>x<lastalignment=left>\n");
}

TEST_F(XhtmlHandlerTest, EngineInstructions) {
  EXPECT_EQ(convert("a<?pdflib nextline?>b"), "a<nextline>b");
  EXPECT_EQ(convert("Inhoud<?PDFLIB leader={alignment={grid} text={.}}?>12"),
            "Inhoud <leader={alignment={grid} text={.}}>\t12");
}

// FF becomes 1.0 and 00 becomes 0.0. A colour given by name is not converted, so just the macro
// call is written.
TEST_F(XhtmlHandlerTest, ColoursInHexNotationBecomeFillAndStrokeColours) {
  controller.dictData().stylesheet = "red { color:#FF0000 } named { color:red }";
  EXPECT_EQ(convert("<red>r</red><named>n</named>"),
            "<&red><fillcolor={rgb 1.0 0.0 0.0} strokecolor={rgb 1.0 0.0 0.0}>r<&named>n");
}

TEST_F(XhtmlHandlerTest, TextHoldingTheOptionListCharacterMovesToAnotherOne) {
  // The search goes down from "<" through the character codes: ";" comes first, then ":" if ";" is
  // taken. The list still closes with ">".
  controller.dictData().stylesheet = "p { font-size:9 }";
  EXPECT_EQ(convert("<p>a &lt; b</p>"), ";&p>;fontsize=9>a < b\n");
  EXPECT_EQ(handler.optionListChar, ';');
  // ";" occurs too: the next lower free character.
  XhtmlHandler second(controller);
  EXPECT_EQ(second.getPdflibText("<p>a &lt; b;</p>", "xhtml"), ":&p>:fontsize=9>a < b;\n");
  EXPECT_EQ(second.optionListChar, ':');
}

TEST_F(XhtmlHandlerTest, StylesheetSegmentsAndReplacedEntries) {
  // The second h1 replaces the first as a whole, so no font name is left over. The inner braces of
  // the colour do not end an entry, and the unclosed last one defines no style.
  controller.dictData().stylesheet =
      "  h1 {fontname=ArialBold fontsize=18 leading=22 fillcolor={gray 0.5}} "
      "h1 { fontsize=20 leading=24 } } stray {x";
  EXPECT_EQ(convert("<h1>T</h1><stray>s</stray>"), "<&h1><fontsize=20>Ts");
}

TEST_F(XhtmlHandlerTest, UnsupportedMarkupFails) {
  // These are well-formed, but of kinds the handler refuses with a fixed message. The two below
  // fail because their tags do not match.
  for (const char* markup : {"<p>a<!-- note --></p>", "<![CDATA[x]]>", "<?php echo 1?>"}) {
    try {
      convert(markup);
      ADD_FAILURE() << markup;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Unhandled") << markup;
    }
  }
  EXPECT_THROW(convert("<p>open"), std::runtime_error);
  EXPECT_THROW(convert("<p>a</b>"), std::runtime_error);
}

}  // namespace
