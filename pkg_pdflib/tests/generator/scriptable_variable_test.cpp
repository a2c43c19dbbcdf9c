/*
 * Checks how script values turn into numbers and option texts, and which entries the context
 * offers to expressions and callbacks. The fixture joins a recording fake engine, a wrapper and a
 * controller, and the tests fill the controller's dictData and the engine's canned answers before
 * a ScriptableVariable builds its context from them. That order matters: a context is kept once
 * built, so tests that change the data afterwards make a new variable. The recorded engine calls
 * then show whether, how often and in which order the context was built.
 */
#include "pkg_pdflib/generator/scriptable_variable.h"

#include <gtest/gtest.h>

#include <fstream>

#include "log_capture.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/expression.h"
#include "pkg_pdflib/pdi.h"
#include "pkg_pdflib/pdi_block.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_errors.h"
#include "wrapper_fixture.h"

namespace {

class ScriptableVariableTest : public ::testing::Test {
 protected:
  // The default version lets TEST_F construct the fixture without arguments, while the generation
  // 9 fixture passes its own. Clearing the log at the end drops the calls made during
  // construction, so tests can compare complete call lists.
  explicit ScriptableVariableTest(const std::string& version = "10_0_0")
      : setup(version), wrapper(setup.wrapper()), controller(*wrapper) {
    controller.dictData().mediaBox = MediaBox(0, 0, 595, 842);
    setup.engine.clearLog();
  }

  std::vector<std::string> calls() const { return setup.engine.calls(); }
  bool has(const ScriptJson& context, const std::string& key) const {
    return context.contains(key);
  }

  // Declaration order is construction order: the wrapper comes from the setup, and the controller
  // is built on the dereferenced wrapper. Moving the controller up would make it use a null
  // pointer.
  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper;
  ScriptController controller;
};

class ScriptableVariableOnGeneration9Test : public ScriptableVariableTest {
 protected:
  ScriptableVariableOnGeneration9Test() : ScriptableVariableTest("9_0_0") {}
};

TEST_F(ScriptableVariableTest, NumbersAndNumericTextsNeedNoContext) {
  struct Case {
    std::optional<ScriptValue> value;
    double expected;
  };
  // Results are rounded to six decimals: 1/3 gives 0.333333, 2.0000004 falls back to 2.0, and
  // 0.0000005, half a unit of the last place, goes up to 0.000001. Blanks around a number are
  // ignored, and an absent value, an empty text and a boolean count as 0.
  const Case cases[] = {
      {std::nullopt, 0},
      {ScriptValue(""), 0},
      {ScriptValue("12.5"), 12.5},
      {ScriptValue(" -3 "), -3},
      {ScriptValue(1.0 / 3), 0.333333},
      {ScriptValue(2), 2.0},
      {ScriptValue(2.0000004), 2.0},
      {ScriptValue(0.0000005), 0.000001},
      {ScriptValue(ScriptJson(true)), 0},
  };
  for (const Case& c : cases) {
    ScriptableVariable variable(controller);
    EXPECT_EQ(variable.getDouble(c.value), c.expected)
        << (c.value && c.value->json() ? c.value->json()->dump() : "absent");
  }
  // Building a context asks the engine for the matchbox count even on an empty page, so an empty
  // log proves that none of these values built one.
  EXPECT_TRUE(calls().empty());
}

TEST_F(ScriptableVariableTest, ExpressionsSeeThePageAndTheConstants) {
  ScriptableVariable variable(controller);
  EXPECT_EQ(variable.getDouble(ScriptValue("page_width")), 595.0);
  // 842 / 2 is 421 and 10 * 2.834645669291339 is 28.34645669291339, which leaves 392.653543 after
  // rounding. The expected side goes through the same rounding, as the raw difference would not
  // compare equal.
  EXPECT_EQ(variable.getDouble(ScriptValue("page_height / 2 - 10 * points_per_mm")),
            DoubleExtension::toPrecision(421 - 28.34645669291339));
  EXPECT_EQ(variable.getDouble(ScriptValue("1 / point")), 2.834646);
  // The context was built once: one matchbox count for both expressions.
  EXPECT_EQ(calls(), (std::vector<std::string>{R"(PDF_info_matchbox(#1, "*", 0, 0, "count"))"}));
}

TEST_F(ScriptableVariableTest, FailingEvaluationIsLoggedAndCountsAsZero) {
  LogCapture log("ScriptableVariable");
  ScriptableVariable variable(controller);
  // An unknown name is an evaluation failure, which gives 0 and log lines; a text that cannot be
  // parsed throws instead, as a later test shows.
  EXPECT_EQ(variable.getDouble(ScriptValue("page_depth * 2")), 0.0);
  const auto severe = log.lines(Level::SEVERE);
  // One severe line per context entry, and an empty page has four: point, points_per_mm,
  // page_width and page_height, in the order they were entered. The assertion is fatal because the
  // indexes below need those lines.
  ASSERT_EQ(severe.size(), 4u);
  EXPECT_EQ(severe[0], "\tcontext: point  = 0.35277777777777775");
  EXPECT_EQ(severe[3], "\tcontext: page_height  = 842.0");
  EXPECT_EQ(log.lines(Level::INFO),
            (std::vector<std::string>{".",
                                      "Context: {point: 0.35277777777777775, points_per_mm: "
                                      "2.834645669291339, page_width: 595.0, page_height: 842.0}",
                                      "Expression: page_depth * 2 = null"}));
  ASSERT_EQ(log.lines(Level::WARNING).size(), 1u);
  EXPECT_TRUE(log.lines(Level::WARNING)[0].starts_with("Exception: ")) << log.lines()[0];
}

TEST_F(ScriptableVariableTest, SuccessfulEvaluationIsLoggedAtInfo) {
  LogCapture log("ScriptableVariable");
  ScriptableVariable variable(controller);
  variable.getDouble(ScriptValue("page_width + 5"));
  EXPECT_EQ(log.lines(Level::INFO).back(), "Expression: page_width + 5 = 600.0");
}

TEST_F(ScriptableVariableTest, TextsThatAreNoNumericExpressionFailAfterOneRetry) {
  ScriptableVariable variable(controller);
  // The failed parse is tried a second time with a rebuilt context before the error reaches the
  // caller. With one matchbox count per build, two recorded calls mean two builds.
  EXPECT_THROW(variable.getDouble(ScriptValue("page_width +")), ExpressionSyntaxError);
  // Built for the first attempt, then again for the retry.
  EXPECT_EQ(calls().size(), 2u);

  controller.dictData().fonts["Arial"] = 1;
  // The answer 7 stands for every font query, and for a text keyword it is the index of the string
  // to fetch, hence the text under "string:7". The family name entry thus holds "Arial", and an
  // expression yielding text where a number is wanted raises a type error.
  setup.engine.setNumber("PDF_info_font", 7);
  setup.engine.setText("string:7", "Arial");
  ScriptableVariable text(controller);
  EXPECT_THROW(text.getDouble(ScriptValue("font_Arial_familyname")), ScriptTypeError);
}

TEST_F(ScriptableVariableTest, CallbacksGetTheControllerAndTheContext) {
  ScriptableVariable variable(controller);
  ScriptController* seen = nullptr;
  // The callback keeps the controller's address, so the comparison below proves that it gets the
  // same object and no copy. Its answer is 595 / 2 = 297.5.
  const ScriptValue half([&](ScriptController& c, const ScriptJson& context) -> ScriptJson {
    seen = &c;
    return context["page_width"].get<double>() / 2;
  });
  EXPECT_EQ(variable.getDouble(half), 297.5);
  EXPECT_EQ(seen, &controller);

  struct Case {
    ScriptJson answer;
    double expected;
  };
  // A callback's answer is converted as well: the text "7" becomes 7.0, a text that is no number
  // gives 0.0, and 1.23456789 is rounded to 1.234568.
  const Case cases[] = {{"7", 7.0}, {"seven", 0.0}, {3, 3.0}, {1.23456789, 1.234568}};
  for (const Case& c : cases) {
    const ScriptValue callback(
        [&](ScriptController&, const ScriptJson&) -> ScriptJson { return c.answer; });
    EXPECT_EQ(variable.getDouble(callback), c.expected) << c.answer.dump();
  }
}

TEST_F(ScriptableVariableTest, OptionLists) {
  ScriptableVariable variable(controller);
  EXPECT_EQ(variable.getOptions(std::nullopt), "");
  // Literal option texts are trimmed and their runs of blanks and tabs shrink to one blank. A
  // callback's text is returned as it is, so the leading blank of " width=595.0" further down
  // survives. Numbers are refused from both sources with a type error.
  EXPECT_EQ(variable.getOptions(ScriptValue("  fontname=Arial   fontsize=12\t\tx=1 ")),
            "fontname=Arial fontsize=12 x=1");
  EXPECT_EQ(variable.getOptions(ScriptValue("a b")), "a b");
  const ScriptValue callback([](ScriptController&, const ScriptJson& context) -> ScriptJson {
    return " width=" + doubleToText(context["page_width"].get<double>());
  });
  EXPECT_EQ(variable.getOptions(callback), " width=595.0");
  EXPECT_THROW(variable.getOptions(ScriptValue(3)), ScriptTypeError);
  const ScriptValue number([](ScriptController&, const ScriptJson&) -> ScriptJson { return 1; });
  EXPECT_THROW(variable.getOptions(number), ScriptTypeError);
}

TEST_F(ScriptableVariableTest, FontsOnGeneration10HaveTheirTextEntries) {
  controller.dictData().fonts["Arial"] = 4;
  // One answer serves two purposes: numeric keywords store it as 9.0, while text keywords use it
  // as the string index 9 and store the text found there.
  setup.engine.setNumber("PDF_info_font", 9);
  setup.engine.setText("string:9", "Arial Regular");
  ScriptableVariable variable(controller);
  const ScriptJson& context = variable.getContext();
  EXPECT_EQ(context["font_Arial_handle"], 4);
  EXPECT_EQ(context["font_Arial_capheight"], 9.0);
  EXPECT_EQ(context["font_Arial_fontname_full"], "Arial Regular");
  EXPECT_EQ(context["font_Arial_encoding_actual"], "Arial Regular");
  const auto log = calls();
  // Page first, then the 27 font queries and one string per text query.
  EXPECT_EQ(log.front(), R"(PDF_info_font(#1, 4, "ascender", ""))");
  EXPECT_EQ(log[1], R"(PDF_info_font(#1, 4, "capheight", ""))");
  EXPECT_EQ(log[4], R"(PDF_info_font(#1, 4, "codepagelist", ""))");
  EXPECT_EQ(log[5], R"(PDF_get_string(#1, 9, ""))");
  EXPECT_EQ(log[9], R"(PDF_info_font(#1, 4, "encoding", "actual"))");
  // The page's own entries cost no engine call. The sum is 27 font queries, 11 string fetches,
  // each directly after its text query, and the closing matchbox count, 39 in total.
  EXPECT_EQ(log.size(), 27u + 11u + 1u);
  EXPECT_EQ(log.back(), R"(PDF_info_matchbox(#1, "*", 0, 0, "count"))");
}

// Generation 9 gets the handle and the numeric font entries, but the text entries stay out of the
// context, so an expression naming one finds no such entry there.
TEST_F(ScriptableVariableOnGeneration9Test, FontsHaveNumericEntriesOnly) {
  controller.dictData().fonts["Arial"] = 4;
  ScriptableVariable variable(controller);
  const ScriptJson& context = variable.getContext();
  EXPECT_TRUE(has(context, "font_Arial_handle"));
  EXPECT_TRUE(has(context, "font_Arial_capheight"));
  EXPECT_TRUE(has(context, "font_Arial_xheight"));
  EXPECT_FALSE(has(context, "font_Arial_fontname_full"));
  EXPECT_FALSE(has(context, "font_Arial_familyname"));
}

TEST_F(ScriptableVariableTest, PlacedPagesAndImagesAndTextflows) {
  ScriptableVariable none(controller);
  for (const auto& [key, value] : none.getContext().items()) {
    EXPECT_FALSE(key.starts_with("masterpage_") || key.starts_with("templatepage_")) << key;
  }
  DictData& dict = controller.dictData();
  dict.masterPageHandle = 5;
  dict.templatePageHandle = 6;
  dict.images["logo"] = 2;
  dict.textflows["adres"] = 3;
  setup.engine.setNumber("PDF_info_pdi_page", 100);
  // The same -1 is read in two ways: a numeric keyword keeps it as the value -1.0, but for a text
  // keyword it means there is no string, and the entry is left out.
  setup.engine.setNumber("PDF_info_textflow", -1);
  ScriptableVariable variable(controller);
  const ScriptJson& context = variable.getContext();
  EXPECT_EQ(context["masterpage_width"], 100.0);
  EXPECT_EQ(context["masterpage_objectwidth"], 100.0);
  EXPECT_EQ(context["templatepage_y4"], 100.0);
  EXPECT_EQ(context["image_logo_handle"], 2);
  EXPECT_TRUE(has(context, "image_logo_xid"));
  EXPECT_TRUE(has(context, "image_logo_imagewidth"));
  EXPECT_EQ(context["textflow_adres_handle"], 3);
  EXPECT_EQ(context["textflow_adres_boxlinecount"], -1.0);
  // An index of -1 for a text keyword gives no entry.
  EXPECT_FALSE(has(context, "textflow_adres_fittext"));
  EXPECT_FALSE(has(context, "textflow_adres_returnreason"));
  int textflowEntries = 0;
  for (const auto& [key, value] : context.items()) textflowEntries += key.starts_with("textflow_");
  // The handle plus 33 numeric entries; the text entries add nothing because their index was -1.
  EXPECT_EQ(textflowEntries, 1 + 33);
}

TEST_F(ScriptableVariableTest, MatchboxInstancesOfThePage) {
  // One box name ("*" count 1), whose name query answers string index 3;
  // every count query answers 1 as well, so the box has one instance.
  setup.engine.setNumber("PDF_info_matchbox", 1);
  // The name query also answers 1, so the box name is fetched from string index 1.
  setup.engine.setText("string:1", "kader");
  ScriptableVariable variable(controller);
  const ScriptJson& context = variable.getContext();
  EXPECT_EQ(context["matchbox_kader_1_width"], 1.0);
  EXPECT_EQ(context["matchbox_kader_1_y4"], 1.0);
  EXPECT_FALSE(has(context, "matchbox_kader_2_width"));
  const auto log = calls();
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], R"(PDF_info_matchbox(#1, "*", 0, 0, "count"))");
  EXPECT_EQ(log[1], R"(PDF_info_matchbox(#1, "*", 0, 1, "name"))");
  EXPECT_EQ(log[2], R"(PDF_get_string(#1, 1, ""))");
  EXPECT_EQ(log[3], R"(PDF_info_matchbox(#1, "kader", 0, 0, "count"))");
  EXPECT_EQ(log[4], R"(PDF_info_matchbox(#1, "kader", 0, 1, "boundingbox"))");
  // Four calls find the box and its instance count: the count of names, the name query, its string
  // and the count for "kader". The remaining 13 measure the single instance, beginning with its
  // bounding box.
  EXPECT_EQ(log.size(), 4u + 13u);
}

// The properties of the blocks of the template placed on the page, under the
// block's field name.
TEST_F(ScriptableVariableTest, BlocksOfThePlacedTemplate) {
  const std::string file = setup.package.work() + "/template.pdf";
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // document is opened.
  std::ofstream(file) << "%PDF-1.7";
  PdiDocument document(*wrapper);
  ASSERT_TRUE(document.doOpen(file));
  PdiPage page(document, 0);
  const std::string block = "pages[0]/blocks[0]";
  setup.engine.setText("pcos:type:" + block + "/Name", "name");
  setup.engine.setText("pcos:" + block + "/Name", "address");
  setup.engine.setText("pcos:type:" + block + "/fontsize", "number");
  setup.engine.setNumber("pcos:" + block + "/fontsize", 12);
  const int documentHandle = static_cast<int>(document.handle());

  DictData& dict = controller.dictData();
  // The blocks are found by handle: page 8 leads to documentHandle, that to the template "label",
  // and its block "street" gives the prefix of street_name and street_fontsize. The entry "other",
  // one handle higher, must not match.
  dict.templates["other"] = documentHandle + 1;
  dict.templates["label"] = documentHandle;
  dict.templateBlocks["label"].emplace("street", PdiBlock(0, page));
  dict.templatePageHandle = 8;
  dict.templatePageDocuments[8] = documentHandle;
  ScriptableVariable variable(controller);
  const ScriptJson& context = variable.getContext();
  EXPECT_EQ(context["street_name"], "address");
  EXPECT_EQ(context["street_fontsize"], 12.0);
  EXPECT_TRUE(has(context, "templatepage_width"));

  // The template page of no loaded template: its page entries only.
  dict.templatePageDocuments[8] = documentHandle + 7;
  // The handle raised by 7 matches neither template. A new variable is needed, since the first one
  // keeps the context it has already built.
  ScriptableVariable other(controller);
  EXPECT_FALSE(has(other.getContext(), "street_name"));
  EXPECT_TRUE(has(other.getContext(), "templatepage_width"));
}

}  // namespace
