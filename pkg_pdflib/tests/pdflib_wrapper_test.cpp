/*
 * Runs PdflibWrapper on fake engine and PLOP libraries that record each call as text, and compares
 * those texts with the expected ones. A test first sets canned answers or failures, builds the
 * wrapper, usually clears the log of construction calls, and then acts. The version text given to
 * the setup picks the generation, which decides whether settings travel as options or parameters
 * and whether PLOP takes part. In the recorded texts "#1" stands for the engine or PLOP object.
 * Current folder and environment are shared by the process, so the setup must exist before the
 * wrapper is built.
 */
#include "pkg_pdflib/pdflib_wrapper.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "pkg_core/kiv_paths.h"
#include "wrapper_fixture.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Builds the six calls expected for the font search paths, in the order the wrapper makes them.
// Paths are inserted without escaping, so this fits only folders whose names need none.
std::vector<std::string> searchPathCalls(const std::string& work, const std::string& package,
                                         const char* function) {
  std::vector<std::string> calls;
  for (const std::string& path :
       {KivPaths::instance().fonts().path(), std::string("/usr/share/fonts"), work,
        std::string("../pkg_pdflib/bin/fonts"), package + "/bin/fonts", work + "/bin/fonts"}) {
    calls.push_back(std::string(function) + "(#1, \"searchpath={{" + path + "}}\")");
  }
  return calls;
}

}  // namespace

TEST(PdflibWrapperTest, ConstructionOnGeneration10SetsTheOptionsInOrder) {
  FakeEngineSetup setup;
  LogCapture log("PdflibWrapper");
  auto wrapper = setup.wrapper();
  // The string format and error policy come before the search paths, and the order is compared
  // exactly.
  std::vector<std::string> expected = {
      "PDF_new()",
      "PDF_set_option(#1, \"filenamehandling=unicode\")",
      "PDF_set_option(#1, \"stringformat=utf8\")",
      "PDF_set_option(#1, \"errorpolicy=exception\")",
  };
  for (auto& call :
       searchPathCalls(setup.package.work(), setup.package.folder(), "PDF_set_option")) {
    expected.push_back(call);
  }
  EXPECT_THAT(setup.engine.calls(), ElementsAreArray(expected));
  EXPECT_FALSE(wrapper->hasPlopWrapper());
  const auto lines = log.lines(Level::INFO);
  // Eleven lines are one for the class, three for the options, six for the search paths and one
  // for the version, which puts the version at index 10.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "PdflibWrapper");
  EXPECT_EQ(lines[1], "set_option(filenamehandling=unicode)");
  EXPECT_EQ(lines[10], "PDFlib 10.0.0 (wrapper)");
  EXPECT_THAT(setup.plop.calls(), IsEmpty());
}

TEST(PdflibWrapperTest, ConstructionOnGeneration8UsesParametersAndCreatesPlop) {
  FakeEngineSetup setup("8_0_2");
  LogCapture plopLog("PlopWrapper");
  LogCapture log("PdflibWrapper");
  auto wrapper = setup.wrapper();
  const auto calls = setup.engine.calls();
  // Stops the test before the indexed checks below if construction made too few calls.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[1], "PDF_set_option(#1, \"filenamehandling=unicode\")");
  // On this generation the option stringformat is sent as the parameter textformat, while
  // filenamehandling stays an option.
  EXPECT_EQ(calls[2], "PDF_set_parameter(#1, \"textformat\", \"utf8\")");
  EXPECT_EQ(calls[3], "PDF_set_parameter(#1, \"errorpolicy\", \"exception\")");
  EXPECT_TRUE(wrapper->hasPlopWrapper());
  EXPECT_THAT(setup.plop.calls(), ElementsAre("PLOP_new()"));
  EXPECT_THAT(plopLog.lines(Level::INFO), ElementsAre("PlopWrapper", "PLOP 5.4.2 (wrapper)"));
  EXPECT_EQ(log.lines(Level::INFO).back(), "PDFlib 8.0.2 (wrapper)");
  EXPECT_EQ(wrapper->get_version(), "8.0.2");
}

TEST(PdflibWrapperTest, PlopOnlyBelowGeneration10AndOnlyWhenAllowed) {
  {
    FakeEngineSetup setup("9_0_2");
    // The argument only permits PLOP. With 9_0_2 it decides the outcome, while with 10_0_1 below
    // even true gives no PLOP wrapper.
    EXPECT_TRUE(setup.wrapper(true)->hasPlopWrapper());
    EXPECT_FALSE(setup.wrapper(false)->hasPlopWrapper());
  }
  {
    FakeEngineSetup setup("10_0_1");
    auto wrapper = setup.wrapper(true);
    EXPECT_FALSE(wrapper->hasPlopWrapper());
    EXPECT_EQ(wrapper->get_version(), "10.0.1");
  }
}

TEST(PdflibWrapperTest, WithoutAnEngineLibraryConstructionFailsNamingPdfNew) {
  EnginePackage package;  // no library
  LogCapture log("PdflibWrapper");
  // The loader itself does not throw, so the failure appears at the first engine call. The log
  // therefore ends after the class line, before any option is set.
  EXPECT_THAT([] { PdflibWrapper wrapper; },
              ::testing::ThrowsMessage<EngineFunctionError>(HasSubstr("PDF_new")));
  EXPECT_THAT(log.lines(Level::INFO), ElementsAre("PdflibWrapper"));
}

TEST(PdflibWrapperTest, AFailedConstructionReleasesTheEngineObjectAndTheLibrary) {
  FakeEngineSetup setup;
  // The failure has to be set before the wrapper is built, since construction makes the first
  // PDF_set_option call. By then PDF_new has succeeded, so there is an engine object to delete.
  setup.engine.fail("PDF_set_option", 2000, "Unknown option 'filenamehandling'");
  EXPECT_THAT([&] { setup.wrapper(); },
              ::testing::ThrowsMessage<PdflibException>("Unknown option 'filenamehandling'"));
  EXPECT_EQ(setup.engine.calls().back(), "PDF_delete(#1)");
  const std::string path = setup.package.enginePath("10_0_0");
  // Only the test's own handle keeps the library loaded.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  // The RTLD_NOLOAD open above added a reference of its own, which must be given back.
  dlclose(handle);
}

TEST(PdflibWrapperTest, NoEngineObjectFromPdfNewIsAnErrorAndReleasesTheLibrary) {
  FakeEngineSetup setup;
  // Makes PDF_new return a null object.
  setup.engine.setNumber("PDF_new", 0);
  EXPECT_THAT([&] { setup.wrapper(); },
              ::testing::ThrowsMessage<std::runtime_error>("PDF_new gave no engine object"));
  // There is no PDF_delete in the list, because no object was created that could be deleted.
  EXPECT_THAT(setup.engine.calls(), ElementsAre("PDF_new()"));
  void* handle = dlopen(setup.package.enginePath("10_0_0").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);  // only the test's own open
  dlclose(handle);
}

TEST(PdflibWrapperTest, SearchPathsAreBracedAndEscapedAndStoredOnce) {
  FakeEngineSetup setup;
  // The engine package folder is the current folder, which holds a blank and a brace.
  const std::string odd = setup.package.root() + "/a b}";
  fs::create_directories(odd);
  EnginePackage::link(setup.engine.path(), odd + "/bin/pdflib/linux/java_10_0_0/libpdflib_java.so");
  // The current folder and PKG_PDFLIB name the same folder, so the fifth and sixth search path
  // candidates become identical.
  fs::current_path(odd);
  setenv("PKG_PDFLIB", odd.c_str(), 1);
  auto wrapper = setup.wrapper();
  const auto calls = setup.engine.calls();
  // Calls 0 to 3 are PDF_new and three options, so the six search paths are calls 4 to 9 and call
  // 6 is the current folder. The closing brace in the name gets a backslash, while the blank is
  // left as it is because the braces enclose it.
  EXPECT_EQ(calls[6], "PDF_set_option(#1, \"searchpath={{" + setup.package.root() + "/a b\\}}}\")");
  EXPECT_EQ(calls[8],
            "PDF_set_option(#1, \"searchpath={{" + setup.package.root() + "/a b\\}/bin/fonts}}\")");
  EXPECT_EQ(calls[9], calls[8]);  // candidates five and six are the same text
  // Six candidates are sent to the engine, but the repeated one is stored once, leaving five.
  EXPECT_EQ(wrapper->searchPaths().size(), 5u);
}

TEST(PdflibWrapperTest, FontReportNamesMissingFontsAndTheSearchPaths) {
  FakeEngineSetup setup;
  // This folder is the fifth search path. The content is no real font, so the report goes by the
  // file's presence and not by what is in it.
  std::ofstream(setup.package.folder() + "/bin/fonts/Arial.ttf") << "font";
  auto wrapper = setup.wrapper(false);
  EXPECT_EQ(wrapper->getFontsAvailableReport({}), "");
  EXPECT_EQ(wrapper->getFontsAvailableReport({"Arial.ttf"}), "");
  const std::string& work = setup.package.work();
  // A font that was found is left out of the report, and the paths follow in search order. With
  // nothing missing the report is empty, without the heading or the paths.
  EXPECT_EQ(wrapper->getFontsAvailableReport({"Arial.ttf", "Missing.ttf"}),
            "Font not found: Missing.ttf\n"
            "\n"
            "Store the missing fonts in any of the following paths:\n"
            "* " +
                KivPaths::instance().fonts().path() + "\n" +
                "* /usr/share/fonts\n"
                "* " +
                work +
                "\n"
                "* ../pkg_pdflib/bin/fonts\n"
                "* " +
                setup.package.folder() +
                "/bin/fonts\n"
                "* " +
                work + "/bin/fonts\n");
}

TEST(PdflibWrapperTest, Generation8SetOptionSendsThreeKeysAsParameters) {
  FakeEngineSetup setup("8_0_2");
  auto wrapper = setup.wrapper(false);
  // Drops the calls made by construction so that the list below holds only the four made here.
  setup.engine.clearLog();
  wrapper->set_option("stringformat=utf8");
  // The outer braces belong to the option syntax and are removed when the value becomes a
  // parameter. The third key sent this way is errorpolicy, which the construction test for this
  // generation covers.
  wrapper->set_option("FontOutline={Arial=/f/Arial.ttf}");
  wrapper->set_option("filenamehandling=unicode");
  wrapper->set_option("searchpath={{/a}}");
  EXPECT_THAT(setup.engine.calls(),
              ElementsAre("PDF_set_parameter(#1, \"textformat\", \"utf8\")",
                          "PDF_set_parameter(#1, \"FontOutline\", \"Arial=/f/Arial.ttf\")",
                          "PDF_set_option(#1, \"filenamehandling=unicode\")",
                          "PDF_set_option(#1, \"searchpath={{/a}}\")"));
}

TEST(PdflibWrapperTest, ParametersAndStringsFollowTheGeneration) {
  {
    FakeEngineSetup setup;
    auto wrapper = setup.wrapper();
    // On generation 10 an option query answers with a string number, which is then looked up. Here
    // fontname gives 3 and string 3 is Arial; the 7 passed by the caller never reaches the engine.
    setup.engine.setNumber("option:fontname", 3);
    setup.engine.setText("string:3", "Arial");
    setup.engine.clearLog();
    EXPECT_EQ(wrapper->get_parameter("fontname", 7), "Arial");
    // An answer of -1 means there is no string, so the result is empty and PDF_get_string is not
    // called.
    EXPECT_EQ(wrapper->get_parameter("nothing", 0), "");  // the engine answers -1
    EXPECT_THAT(setup.engine.calls(),
                ElementsAre("PDF_get_option(#1, \"fontname\", \"\")", "PDF_get_string(#1, 3, \"\")",
                            "PDF_get_option(#1, \"nothing\", \"\")"));
  }
  {
    FakeEngineSetup setup("8_0_2");
    auto wrapper = setup.wrapper(false);
    setup.engine.setText("parameter:string", "Helvetica");
    setup.engine.clearLog();
    // The generation 8 route first asks the engine for its major version and then reads the
    // parameter "string", with the string number passed as a floating-point modifier.
    EXPECT_EQ(wrapper->get_string(4), "Helvetica");
    EXPECT_THAT(setup.engine.calls(),
                ElementsAre("PDF_get_majorversion()", "PDF_get_parameter(#1, \"string\", 4.0)"));
    EXPECT_THROW(wrapper->get_option("scope", ""), EngineFunctionError);
  }
}

TEST(PdflibWrapperTest, LineStylesAndContainersSwitchByGeneration) {
  {
    FakeEngineSetup setup;
    auto wrapper = setup.wrapper();
    setup.engine.clearLog();
    LogCapture log("PdflibWrapper");
    wrapper->setlinecap(1);
    wrapper->setlinejoin(2);
    wrapper->setmiterlimit(10);
    wrapper->poca_delete(5);
    // The cap and join are written as whole numbers and the miter limit with a decimal, so 10
    // becomes 10.0. Deleting a container adds the option recursive=true, which the caller did not
    // pass.
    EXPECT_THAT(setup.engine.calls(),
                ElementsAre("PDF_set_graphics_option(#1, \"linecap=1\")",
                            "PDF_set_graphics_option(#1, \"linejoin=2\")",
                            "PDF_set_graphics_option(#1, \"miterlimit=10.0\")",
                            "PDF_poca_delete(#1, 5, \"recursive=true\")"));
    EXPECT_THAT(log.lines(Level::INFO),
                ElementsAre("setlinecap", "setlinejoin", "setmiterlimit", "poca_delete"));
  }
  {
    FakeEngineSetup setup("9_0_2");
    auto wrapper = setup.wrapper(false);
    setup.engine.clearLog();
    // Generation 9 already uses the graphics option route; only generation 8 below calls the
    // separate function.
    wrapper->setmiterlimit(4);
    EXPECT_THAT(setup.engine.calls(),
                ElementsAre("PDF_set_graphics_option(#1, \"miterlimit=4.0\")"));
  }
  {
    FakeEngineSetup setup("8_0_2");
    auto wrapper = setup.wrapper(false);
    setup.engine.clearLog();
    wrapper->setlinecap(1);
    // Containers do nothing on this generation: creating one gives -1, and inserting or deleting
    // returns without an error. Each of the three calls leaves just one version query in the log.
    EXPECT_EQ(wrapper->poca_new("type=dict"), -1);
    wrapper->poca_insert(-1, "type=name");
    wrapper->poca_delete(-1);
    // Unlike the container calls, this one throws, and it leaves no entry in the engine's log.
    EXPECT_THROW(wrapper->set_graphics_option("dasharray={2 2}"), EngineFunctionError);
    EXPECT_THAT(setup.engine.calls(),
                ElementsAre("PDF_setlinecap(#1, 1)", "PDF_get_majorversion()",
                            "PDF_get_majorversion()", "PDF_get_majorversion()"));
  }
}

TEST(PdflibWrapperTest, OperationsPassTheirFixedArguments) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.clearLog();
  wrapper->end_document();
  // The explicit length of 5 is needed to get the NUL into the string at all. The engine receives
  // plain C text, so it sees only "ab".
  wrapper->set_info("Title", std::string("ab\0cd", 5));  // reaches the engine cut at the NUL
  wrapper->load_image("/img/a b.jpg");
  wrapper->fit_image(3, "scale=2");
  wrapper->info_image(3, "width");
  wrapper->fit_pdi_page(4, "position=center");
  wrapper->info_pdi_page(4, "width");
  wrapper->info_font(2, "ascender", "faked");
  wrapper->load_font("Arial", "unicode", "");
  wrapper->makespotcolor("HKS 43");
  wrapper->info_matchbox("*", 1, "count");
  wrapper->fill_textblock(4, "name", "text", "");
  // The "_stop" is the fake's answer, returned to the caller as it is.
  EXPECT_EQ(wrapper->fit_textflow(1, 0, 0, 10, 10, ""), "_stop");
  // The extra zeros next to names and texts are the length arguments, which tell the engine that
  // the text ends at its NUL. Images and pages are placed at 0.0, 0.0, and image loading uses the
  // type "auto".
  EXPECT_THAT(setup.engine.calls(),
              ElementsAre("PDF_end_document(#1, \"\")", "PDF_set_info(#1, \"Title\", \"ab\")",
                          "PDF_load_image(#1, \"auto\", \"/img/a b.jpg\", 0, \"\")",
                          "PDF_fit_image(#1, 3, 0.0, 0.0, \"scale=2\")",
                          "PDF_info_image(#1, 3, \"width\", \"\")",
                          "PDF_fit_pdi_page(#1, 4, 0.0, 0.0, \"position=center\")",
                          "PDF_info_pdi_page(#1, 4, \"width\", \"\")",
                          "PDF_info_font(#1, 2, \"ascender\", \"faked\")",
                          "PDF_load_font(#1, \"Arial\", 0, \"unicode\", \"\")",
                          "PDF_makespotcolor(#1, \"HKS 43\", 0)",
                          "PDF_info_matchbox(#1, \"*\", 0, 1, \"count\")",
                          "PDF_fill_textblock(#1, 4, \"name\", \"text\", 0, \"\")",
                          "PDF_fit_textflow(#1, 1, 0.0, 0.0, 10.0, 10.0, \"\")"));
}

TEST(PdflibWrapperTest, EngineErrorsArriveWithTheEngineMessageAndResultsPassUnchanged) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  // Construction set the error policy to exception, so this failure reaches the caller as a
  // PdflibException with the engine's own text.
  setup.engine.fail("PDF_open_pdi_document", 2100, "Couldn't open PDF file 'x.pdf'");
  EXPECT_THAT([&] { wrapper->open_pdi_document("x.pdf", ""); },
              ::testing::ThrowsMessage<PdflibException>("Couldn't open PDF file 'x.pdf'"));
  // A result of -1 without an engine error is no exception; callers have to check for it
  // themselves.
  setup.engine.setNumber("PDF_open_pdi_page", -1);
  EXPECT_EQ(wrapper->open_pdi_page(0, 1, ""), -1);
  // Under the error policy "return" the failure value comes back and the message waits.
  wrapper->set_option("errorpolicy=return");
  setup.engine.fail("PDF_load_font", 1000, "Font 'X' not found");
  // With the policy changed, the same kind of failure gives -1, and the reason must be fetched
  // with get_errmsg.
  EXPECT_EQ(wrapper->load_font("X", "unicode", ""), -1);
  EXPECT_EQ(wrapper->get_errmsg(), "Font 'X' not found");
}

TEST(PdflibWrapperTest, PcosAnswersAreCachedPerDocumentAndPathUntilClosed) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  // Canned answers are keyed by path alone, so both documents give the same number. Only the
  // recorded calls show which document was asked.
  setup.engine.setNumber("pcos:length:pages", 2);
  setup.engine.setText("pcos:type:pages[0]/width", "number");
  const int doc = wrapper->open_pdi_document("a.pdf", "");
  const int other = wrapper->open_pdi_document("b.pdf", "");
  setup.engine.clearLog();
  LogCapture log("PdflibWrapper");
  EXPECT_EQ(wrapper->pcos_get_number(doc, "length:pages"), 2);
  EXPECT_EQ(wrapper->pcos_get_number(doc, "length:pages"), 2);
  // The same path is asked of the engine again here, because numbers and strings are cached
  // separately. No text was set for it, so the answer is empty.
  EXPECT_EQ(wrapper->pcos_get_string(doc, "length:pages"), "");
  EXPECT_EQ(wrapper->pcos_get_string(doc, "type:pages[0]/width"), "number");
  EXPECT_EQ(wrapper->pcos_get_number(other, "length:pages"), 2);
  // Logging happens before the cache is consulted, so the repeated query is logged twice although
  // the engine sees it once.
  EXPECT_THAT(log.lines(Level::INFO),
              ElementsAre("pcos_get_number", "pcos_get_number", "pcos_get_string",
                          "pcos_get_string", "pcos_get_number"));
  EXPECT_THAT(
      log.lines(Level::FINEST),
      ElementsAre("PdflibWrapper.pcos_get_number(pdflib->pcos_get_number(length:pages))",
                  "PdflibWrapper.pcos_get_number(pdflib->pcos_get_number(length:pages))",
                  "PdflibWrapper.pcos_get_string(pdflib->pcos_get_string(length:pages))",
                  "PdflibWrapper.pcos_get_string(pdflib->pcos_get_string(type:pages[0]/width))",
                  "PdflibWrapper.pcos_get_number(pdflib->pcos_get_number(length:pages))"));
  // Closing drops the cached answers of this document only; those of the other document must
  // survive.
  wrapper->close_pdi_document(doc);
  wrapper->pcos_get_number(doc, "length:pages");    // asked again after the close
  wrapper->pcos_get_number(other, "length:pages");  // still cached
  const std::string d = std::to_string(doc), o = std::to_string(other);
  // Seven queries lead to five engine queries: the repeat before the close and the last question
  // about the other document are answered from the cache.
  EXPECT_THAT(setup.engine.calls(),
              ElementsAre("PDF_pcos_get_number(#1, " + d + ", \"length:pages\")",
                          "PDF_pcos_get_string(#1, " + d + ", \"length:pages\")",
                          "PDF_pcos_get_string(#1, " + d + ", \"type:pages[0]/width\")",
                          "PDF_pcos_get_number(#1, " + o + ", \"length:pages\")",
                          "PDF_close_pdi_document(#1, " + d + ")",
                          "PDF_pcos_get_number(#1, " + d + ", \"length:pages\")"));
}

TEST(PdflibWrapperTest, Generation9WithoutPlopAsksThePdiFunctions) {
  FakeEngineSetup setup("9_0_2");
  auto wrapper = setup.wrapper(false);
  setup.engine.setText("pcos:type:pages[0]/TrimBox", "null");
  setup.engine.setNumber("pcos:pages[0]/width", 595);
  setup.engine.clearLog();
  // Handle 7 was never opened through the wrapper. Without PLOP it goes straight to the engine,
  // with no lookup that could reject it.
  EXPECT_EQ(wrapper->pcos_get_string(7, "type:pages[0]/TrimBox"), "null");
  EXPECT_EQ(wrapper->pcos_get_number(7, "pages[0]/width"), 595);
  // Text goes through the parameter function, which also returns a length, and numbers go through
  // the value function. The -1 and 0 after the document are fixed page and index arguments.
  EXPECT_THAT(setup.engine.calls(),
              ElementsAre("PDF_get_pdi_parameter(#1, \"type:pages[0]/TrimBox\", 7, -1, 0, &int)",
                          "PDF_get_pdi_value(#1, \"pages[0]/width\", 7, -1, 0)"));
}

TEST(PdflibWrapperTest, WithPlopQueriesGoThroughThePlopDocument) {
  FakeEngineSetup setup("9_0_2");
  auto wrapper = setup.wrapper(true);
  setup.plop.setNumber("pcos:length:pages", 4);
  // The PLOP document is kept under whatever handle the engine returned, so even -1 serves as a
  // key for the queries that follow.
  setup.engine.setNumber("PDF_open_pdi_document", -1);  // the engine refuses; the pair is kept
  EXPECT_EQ(wrapper->open_pdi_document("/in/a.pdf", ""), -1);
  EXPECT_EQ(wrapper->pcos_get_number(-1, "length:pages"), 4);
  // The second query is answered from the cache, so the PLOP log below holds a single one.
  EXPECT_EQ(wrapper->pcos_get_number(-1, "length:pages"), 4);
  // Handle 12 has no PLOP document paired with it, and the lookup throws before PLOP is asked.
  EXPECT_THROW(wrapper->pcos_get_number(12, "length:pages"), std::out_of_range);
  wrapper->close_pdi_document(-1);
  // The first close removed the pair, so the second fails in the lookup and PLOP_close_document is
  // recorded once.
  EXPECT_THROW(wrapper->close_pdi_document(-1), std::out_of_range);
  EXPECT_THAT(setup.plop.calls(),
              ElementsAre("PLOP_new()", "PLOP_open_document(#1, \"/in/a.pdf\", 0, \"\")",
                          "PLOP_pcos_get_number(#1, 0, \"length:pages\")",
                          "PLOP_close_document(#1, 0, \"\")"));
  EXPECT_EQ(setup.engine.calls().back(), "PDF_close_pdi_document(#1, -1)");
  // Deleting the wrapper deletes the PLOP object as well as the engine object.
  wrapper->delete_();
  EXPECT_EQ(setup.plop.calls().back(), "PLOP_delete(#1)");
}

TEST(PdflibWrapperTest, AfterDeleteEngineCallsFailButTheLoadedVersionRemains) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  const int doc = wrapper->open_pdi_document("a.pdf", "");
  wrapper->pcos_get_number(doc, "length:pages");
  setup.engine.clearLog();
  LogCapture log("PdflibWrapper");
  wrapper->delete_();
  EXPECT_THAT(setup.engine.calls(), ElementsAre("PDF_delete(#1)"));  // no close of the document
  // The version comes from the loader's stored numbers, which outlast the closed library.
  EXPECT_EQ(wrapper->get_version(), "10.0.0");
  EXPECT_THROW(wrapper->begin_document("out.pdf", ""), EngineFunctionError);
  // Drawing calls and a second delete_ throw as well but write no SEVERE line; only begin_document
  // logs one.
  EXPECT_THROW(wrapper->moveto(1, 2), EngineFunctionError);
  EXPECT_THROW(wrapper->delete_(), EngineFunctionError);
  EXPECT_THAT(log.lines(Level::SEVERE),
              ElementsAre("PdflibWrapper.begin_document(begin document handle is null)"));
}
