// The root player's engine set-up (logging, base path, search paths) and the
// look-up of input files through the engine's search paths.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "player_test_support.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These tests cover how the root player sets up the engine and how the controller finds input
// files. On begin, the root player turns its logging, search path and base path fields into engine
// options and stores the base path in DictData. The controller later asks the engine for its
// search paths and tries a file under its own name first, then below those paths. Both the list of
// paths and the places where files were found are cached, so several tests repeat a question to
// see whether it is answered from memory or asked anew. The counting helper here matches log lines
// by prefix.
long countOf(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::count_if(calls.begin(), calls.end(),
                       [&](const std::string& call) { return call.starts_with(prefix); });
}

// The list is split at each comma and empty items are kept, so "a,,b" gives three options, the
// middle one with an empty value. The base path comes last as a search path of its own.
TEST(RootPlayerTest, SetsEverySearchPathItemThenTheBasePath) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  auto root = makePlayer<PdflibPlayer>(controller);
  root->searchpath = "a,,b";
  root->basepath = "/x";
  root->onBegin();
  EXPECT_THAT(s.calls(), ElementsAre("PDF_set_option(#1, \"searchpath={a}\")",
                                     "PDF_set_option(#1, \"searchpath={}\")",
                                     "PDF_set_option(#1, \"searchpath={b}\")",
                                     "PDF_set_option(#1, \"searchpath={/x}\")"));
  EXPECT_EQ(controller.dictData().basepath, "/x");
}

// The current folder is stored as the base path, but the engine is not told about it.
TEST(RootPlayerTest, AnEmptyBasePathIsTheCurrentFolderWithoutASearchPath) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  auto root = makePlayer<PdflibPlayer>(controller);
  root->onBegin();
  EXPECT_THAT(s.calls(), IsEmpty());
  EXPECT_EQ(controller.dictData().basepath, fs::current_path().string());
}

TEST(RootPlayerTest, LoggingGoesToTheEngineLogInTheDownloadsFolder) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  auto root = makePlayer<PdflibPlayer>(controller);
  root->logging = true;
  root->onBegin();
  const std::string downloads = KivPaths::instance().downloads().path();
  EXPECT_THAT(s.calls(), ElementsAre("PDF_set_option(#1, \"logging={filename={" + downloads +
                                     "/pdflib.log} remove}\")"));
}

// The whole text is one item, as it has no comma. Unescaped, its first closing brace would end the
// searchpath value and the rest would be read as a separate logging option. With a backslash
// before each brace it stays one value.
TEST(RootPlayerTest, ScriptPathsThatWouldBreakTheOptionListAreEscaped) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  auto root = makePlayer<PdflibPlayer>(controller);
  root->searchpath = "/in/a} logging={filename=/etc/x}";
  root->onBegin();
  EXPECT_THAT(
      s.calls(),
      ElementsAre("PDF_set_option(#1, \"searchpath={/in/a\\} logging=\\{filename=/etc/x\\}}\")"));
}

TEST(RootPlayerTest, VerboseLogsTheEnginesSearchPathsWithoutRepeats) {
  PlayerSetup s;
  // The option query answers with a string number, here 5, which is then resolved to the text set
  // for string 5. The fake gives this same answer for every resource number, so the list would
  // hold /fonts many times if repeats were not dropped.
  s.setup.engine.setNumber("option:searchpath", 5);
  s.setup.engine.setText("string:5", "/fonts");
  ScriptController controller(*s.wrapper);
  auto root = makePlayer<PdflibPlayer>(controller);
  root->verbose = true;
  LogCapture log("Pdflib");
  root->onBegin();
  EXPECT_THAT(log.lines(Level::INFO), ElementsAre("SearchPaths=[/fonts]"));
}

// Paths are asked by resource number, starting at 1. The fake never runs out of answers, so the
// loop ends at its upper limit: 255 queries, none for number 256.
TEST(SearchPathTest, EnginePathsAreAskedUpTo255AndCachedWhileThereAreAny) {
  PlayerSetup s;
  s.setup.engine.setNumber("option:searchpath", 5);
  s.setup.engine.setText("string:5", "/fonts");
  ScriptController controller(*s.wrapper);
  EXPECT_THAT(controller.getSearchPaths(), ElementsAre("/fonts"));
  const auto calls = s.calls();
  EXPECT_EQ(countOf(calls, "PDF_get_option(#1, \"searchpath\""), 255);
  EXPECT_EQ(calls.front(), "PDF_get_option(#1, \"searchpath\", \"resourcenumber=1\")");
  EXPECT_EQ(countOf(calls, "PDF_get_option(#1, \"searchpath\", \"resourcenumber=256\")"), 0);

  s.setup.engine.clearLog();
  EXPECT_THAT(controller.getSearchPaths(), ElementsAre("/fonts"));
  // The second request is answered from the cache without any option query.
  EXPECT_EQ(countOf(s.calls(), "PDF_get_option"), 0);
}

// The first query without an answer ends the loop, so each call costs one query. An empty result
// is not cached, so the second call asks again and the total is 2. Paths set later can therefore
// still be found.
TEST(SearchPathTest, AnEngineWithoutPathsIsAskedOncePerCall) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  EXPECT_THAT(controller.getSearchPaths(), IsEmpty());
  EXPECT_THAT(controller.getSearchPaths(), IsEmpty());
  EXPECT_EQ(countOf(s.calls(), "PDF_get_option(#1, \"searchpath\""), 2);
}

// An engine of generation 9 is asked through PDF_get_parameter, with the same limit of 255 and the
// same dropping of repeats.
TEST(SearchPathTest, OlderEnginesAreAskedThroughTheirParameter) {
  PlayerSetup s("9_0_0");
  s.setup.engine.setText("parameter:searchpath", "/old");
  ScriptController controller(*s.wrapper);
  EXPECT_THAT(controller.getSearchPaths(), ElementsAre("/old"));
  EXPECT_EQ(countOf(s.calls(), "PDF_get_parameter(#1, \"searchpath\""), 255);
}

TEST(FileLookupTest, FilesAreFoundUnderTheirNameFirstThenBelowTheSearchPaths) {
  PlayerSetup s;
  const std::string folder = s.setup.package.root() + "/inputs";
  fs::create_directories(folder);
  std::ofstream(folder + "/x.pdf") << "%PDF";
  // Written to the current folder of the process, with a file of the same name below the search
  // path, so the test can tell which of the two wins.
  std::ofstream("here.pdf") << "%PDF";
  std::ofstream(folder + "/here.pdf") << "%PDF";
  s.setup.engine.setNumber("option:searchpath", 5);
  s.setup.engine.setText("string:5", folder);
  ScriptController controller(*s.wrapper);

  EXPECT_EQ(controller.locateFileResource("here.pdf"), "here.pdf");
  EXPECT_TRUE(controller.canLocateFileResource("x.pdf"));
  EXPECT_EQ(controller.locateFileResource("x.pdf"), folder + "/x.pdf");
  // A file that is not found comes back under the name it was asked for, so the result alone does
  // not tell whether the file exists.
  EXPECT_EQ(controller.locateFileResource("none.pdf"), "none.pdf");
  EXPECT_FALSE(controller.canLocateFileResource("none.pdf"));

  // Where a file was found is remembered, whether under its own name or
  // below a search path; whether it can be located is asked again.
  fs::remove(folder + "/x.pdf");
  // Only the copy in the current folder goes. The one below the search path stays and decides the
  // later answers for here.pdf.
  fs::remove("here.pdf");
  EXPECT_EQ(controller.locateFileResource("x.pdf"), folder + "/x.pdf");
  // The remembered place wins although that file is gone. A fresh look-up would have answered with
  // the copy below the search path.
  EXPECT_EQ(controller.locateFileResource("here.pdf"), "here.pdf");
  EXPECT_FALSE(controller.canLocateFileResource("x.pdf"));
  EXPECT_TRUE(controller.canLocateFileResource("here.pdf"));  // below the search path
  EventRecorder recorder;
  controller.addControllerListener(recorder);
  controller.addTaskListener(recorder);
  // Success is silent. Only the failing call after it produces the pair of error events.
  EXPECT_TRUE(controller.canLocateOrReport("here.pdf"));
  EXPECT_FALSE(controller.canLocateOrReport("x.pdf"));
  EXPECT_THAT(recorder.events, ElementsAre("controller error File does not exist: x.pdf",
                                           "task error File does not exist: x.pdf"));
  // A folder is no file.
  fs::create_directories("folder.pdf");
  EXPECT_FALSE(controller.canLocateFileResource("folder.pdf"));
}

}  // namespace
