// Scripts played through our real engine: the PDFs written are checked with
// qpdf and pdfinfo.

#include <stdlib.h>
#include <sys/wait.h>
#include "ferrowin_test/run_command.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_player_support.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_pdflib/generator/generator_runner.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using ferrowin_test::run;

// Gives each test an empty temporary folder for its output. Unlike a test on token level, each one
// here plays a complete script and judges it by the files left on disk, the events received or the
// state of the controller afterwards.
class ScriptPlayEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // When this fails the test body is skipped, but TearDown still runs and finds folder_ empty.
    ASSERT_TRUE(engine_players::engineBuilt());
    std::string pattern = (fs::temp_directory_path() / "scriptplayXXXXXX").string();
    // mkdtemp fills in the X characters inside pattern itself and returns the path of the folder
    // it made.
    folder_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  std::string folder_;
};

// Answers the run's events as lines.
struct Events : IControllerListener, ITaskListener {
  void onControllerStartDocument() override { lines.push_back("start document"); }
  void onControllerEndDocument() override { lines.push_back("end document"); }
  // Page and progress events are dropped, so that tests can compare lines as a whole without
  // counting pages or steps.
  void onControllerStartPage() override {}
  void onControllerEndPage() override {}
  // Errors are recorded here and not in onTaskError, so a failure reported to both interfaces
  // appears as one line.
  void onControllerError(const std::string& message) override { lines.push_back(message); }
  void onTaskProgression(int, int) override {}
  void onTaskProgressValue(int) override {}
  void onTaskFileCreated(const File& file) override { lines.push_back("created " + file.path()); }
  void onTaskError(const std::string&) override {}
  // Kept in order of arrival, which lets a test check the sequence of events as well as their
  // content.
  std::vector<std::string> lines;
};

TEST_F(ScriptPlayEngineTest, TwoDocumentsBecomeValidPdfsWithTheirInfoAndBoxes) {
  auto first = std::make_shared<Page>();
  auto second = std::make_shared<Page>();
  second->mediabox = "0 0 300 400";
  second->trimbox = "10 10 290 390";
  second->options = "";
  // The test does not create the folder "out", so the play has to make it. The relative path is
  // resolved against the base path set on the root.
  auto stack = std::make_shared<Document>(TokenList{first, second}, "./out/stack.pdf");
  // The intermediate file lies in another folder than the final one, and it must be gone once the
  // play has ended.
  stack->intermediate = folder_ + "/scratch/stack.pdf";
  stack->title = "Route 12";
  stack->subject = "Stack 3 of 7";
  stack->imposition = "{\"sheet\":\"A4\"}";
  auto overview =
      std::make_shared<Document>(TokenList{std::make_shared<Page>()}, folder_ + "/overview.pdf");
  auto root = std::make_shared<Pdflib>(TokenList{stack, overview});
  root->basepath = folder_;
  root->showgrid = true;

  PdflibWrapper wrapper;
  auto controller = ScriptController::create(wrapper, root);
  Events events;
  // The listeners have to be added between create and doPlay, since doPlay runs the whole script
  // before it returns.
  controller->addControllerListener(events);
  controller->addTaskListener(events);
  controller->doPlay();

  const std::string stackFile = folder_ + "/out/stack.pdf";
  const std::string overviewFile = folder_ + "/overview.pdf";
  // The file is announced before its document ends, and the first document is finished before the
  // second starts.
  EXPECT_THAT(events.lines,
              ElementsAre("start document", "created " + stackFile, "end document",
                          "start document", "created " + overviewFile, "end document"));
  EXPECT_FALSE(fs::exists(folder_ + "/scratch/stack.pdf"));
  EXPECT_THAT(run("qpdf --check '" + stackFile + "'"),
              HasSubstr("No syntax or stream encoding errors"));
  EXPECT_THAT(run("qpdf --check '" + overviewFile + "'"),
              HasSubstr("No syntax or stream encoding errors"));

  // The range covers both pages: the first has no media box of its own and comes out at 595 x 842,
  // the second takes 300 x 400 from its "0 0 300 400".
  const std::string info = run("pdfinfo -box -f 1 -l 2 '" + stackFile + "'");
  EXPECT_THAT(info, HasSubstr("Title:           Route 12"));
  EXPECT_THAT(info, HasSubstr("Subject:         Stack 3 of 7"));
  // The test sets no author, creator or keywords, so these values come from the play itself.
  EXPECT_THAT(info, HasSubstr("Author:          Vantorel BV"));
  EXPECT_THAT(info, HasSubstr("Creator:         https://vantorel.example"));
  EXPECT_THAT(info, HasSubstr("Keywords:        Produced with ferrowin by Vantorel BV"));
  EXPECT_THAT(info, HasSubstr("Pages:           2"));
  EXPECT_THAT(info, HasSubstr("Page    1 size:  595 x 842 pts"));
  EXPECT_THAT(info, HasSubstr("Page    2 size:  300 x 400 pts"));
  EXPECT_THAT(info, HasSubstr("Page    2 TrimBox:      10.00    10.00   290.00   390.00"));
  // Imposition is not a standard info entry, so pdfinfo lists it only with -custom. The JSON text
  // must come through unchanged.
  EXPECT_THAT(run("pdfinfo -custom '" + stackFile + "'"),
              HasSubstr("Imposition:      {\"sheet\":\"A4\"}"));
}

TEST_F(ScriptPlayEngineTest, FilesAreFoundBelowTheScriptsSearchPaths) {
  fs::create_directories(folder_ + "/a");
  fs::create_directories(folder_ + "/b");
  { std::ofstream(folder_ + "/b/logo.pdf") << "%PDF"; }
  auto root = std::make_shared<Pdflib>();
  // The paths are separated by a comma. Only the second folder holds logo.pdf, so the lookup has
  // to go on past the first.
  root->searchpath = folder_ + "/a," + folder_ + "/b";

  PdflibWrapper wrapper;
  auto controller = ScriptController::create(wrapper, root);
  controller->doPlay();

  const auto paths = controller->getSearchPaths();
  // The subtraction below is unsigned and would wrap around with fewer than two paths. Other paths
  // may come before the script's own, so only the last two are compared.
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths[paths.size() - 2], folder_ + "/a");
  EXPECT_EQ(paths.back(), folder_ + "/b");
  EXPECT_TRUE(controller->canLocateFileResource("logo.pdf"));
  EXPECT_EQ(controller->locateFileResource("logo.pdf"), folder_ + "/b/logo.pdf");
}

TEST_F(ScriptPlayEngineTest, TheRunnerPlaysOnAnEngineObjectOfItsOwn) {
  auto root = std::make_shared<Pdflib>(TokenList{
      std::make_shared<Document>(TokenList{std::make_shared<Page>()}, folder_ + "/t.pdf")});
  // No wrapper, controller or listener is handed over here, so the written file is the only
  // evidence of the run.
  GeneratorRunner::run(root);
  EXPECT_THAT(run("pdfinfo '" + folder_ + "/t.pdf'"), HasSubstr("Pages:           1"));
}

TEST_F(ScriptPlayEngineTest, MasterPagesArePlacedUnderThePageAndMissingOnesReported) {
  // A master of two pages, the second with a grid on it.
  auto plain = std::make_shared<Page>();
  auto grid = std::make_shared<Page>();
  auto masterRoot = std::make_shared<Pdflib>(
      TokenList{std::make_shared<Document>(TokenList{plain, grid}, folder_ + "/master.pdf")});
  masterRoot->showgrid = true;
  // The master file has to be on disk before the second script is played, because that one loads
  // it.
  GeneratorRunner::run(masterRoot);

  auto page = std::make_shared<Page>();
  // The name matches the first argument of a Loadmasterpage below, and masterpages picks the
  // second page of that file.
  page->master = "M";
  page->masterpages = "2";
  auto lost = std::make_shared<Page>();
  // This name is declared below too, but its file does not exist.
  lost->master = "Lost";
  auto masters = std::make_shared<Masterpages>(
      TokenList{std::make_shared<Loadmasterpage>("M", folder_ + "/master.pdf"),
                std::make_shared<Loadmasterpage>("Lost", folder_ + "/lost.pdf")});
  auto root = std::make_shared<Pdflib>(
      TokenList{std::make_shared<Document>(TokenList{masters, page, lost}, folder_ + "/out.pdf")});

  PdflibWrapper wrapper;
  auto controller = ScriptController::create(wrapper, root);
  Events events;
  controller->addControllerListener(events);
  controller->addTaskListener(events);
  controller->doPlay();

  // The missing master is reported once, and the document is still written and ended normally.
  EXPECT_THAT(events.lines,
              ElementsAre("start document", "File does not exist: " + folder_ + "/lost.pdf",
                          "created " + folder_ + "/out.pdf", "end document"));
  const std::string out = folder_ + "/out.pdf";
  EXPECT_THAT(run("qpdf --check '" + out + "'"), HasSubstr("No syntax or stream encoding errors"));
  // The page whose master is missing stays in the document as a page of its own.
  EXPECT_THAT(run("pdfinfo '" + out + "'"), HasSubstr("Pages:           2"));
  // The first page shows the master's second page as a form; the second page
  // has nothing on it.
  EXPECT_EQ(run("qpdf --qdf --object-streams=disable '" + out + "' - | grep -c ' Do$'"), "1\n");
}

TEST_F(ScriptPlayEngineTest, LoggingWritesTheEngineLogIntoTheDownloadsFolder) {
  const fs::path log = fs::path(KivPaths::instance().downloads().path()) / "pdflib.log";
  // An old log would let the checks below pass without any logging in this run. Removing a file
  // that is not there is no error.
  fs::remove(log);
  auto root = std::make_shared<Pdflib>(TokenList{
      std::make_shared<Document>(TokenList{std::make_shared<Page>()}, folder_ + "/l.pdf")});
  root->logging = true;
  PdflibWrapper wrapper;
  ScriptController::create(wrapper, root)->doPlay();
  // The engine object is given up explicitly, because the wrapper itself lives until the end of
  // the test and the log is examined before that.
  wrapper.delete_();
  // The log lies outside folder_, so TearDown does not remove it and it stays in the downloads
  // folder after the test.
  EXPECT_TRUE(fs::exists(log));
  EXPECT_GT(fs::file_size(log), 0u);
}

}  // namespace
