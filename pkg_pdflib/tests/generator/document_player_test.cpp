// The document player against the recording fake engine: the option list,
// the info entries, the file names under the base path, the move of the
// intermediate file and the release of the document's engine handles.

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
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Creates the parent folders first, since a stream cannot create them, and replaces a file that
// exists. The temporary stream closes at the end of its statement, so the content is on disk when
// the function returns.
void touch(const std::string& path, const std::string& content = "%PDF") {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << content;
}

// Gives the first matching call, or an empty text if the document was never begun, which then
// shows up as a plain mismatch.
std::string beginDocumentCall(const std::vector<std::string>& calls) {
  for (const auto& call : calls) {
    if (call.starts_with("PDF_begin_document")) return call;
  }
  return "";
}

// Adds a complete run to the shared player setup. The controller is returned so that a test can
// still ask it for the created files after the play.
struct DocumentSetup : PlayerSetup {
  // Plays one document below a root with the given base path.
  std::unique_ptr<ScriptController> play(std::shared_ptr<Document> document,
                                         const std::string& basepath = "") {
    auto script = std::make_shared<Pdflib>(TokenList{std::move(document)});
    // Has to be set before the play, because the document's file names are resolved against it.
    script->basepath = basepath;
    auto controller = controllerFor(script);
    controller->doPlay();
    return controller;
  }
  std::string work() const { return setup.package.work(); }
};

TEST(DocumentPlayerTest, BeginsTheEngineDocumentWithTheInfoEntriesInOrder) {
  DocumentSetup s;
  auto doc = std::make_shared<Document>(TokenList{}, "out.pdf");
  doc->subject = "Stack 3";
  doc->title = "Route 12";
  // The quotes of this JSON appear unescaped in the expected log line.
  doc->imposition = "{\"sheet\":1}";
  doc->metadata = "m";
  doc->filenamecomposer = "f";
  s.play(doc);

  const std::string tmp = KivPaths::instance().tmp().path();
  // The relative name reaches the engine as a full path below the working folder. With no options
  // set on the token, its own defaults are sent, including compatibility and openmode, which are
  // absent from the lists of the next test. The Creator, Author and Keywords entries appear
  // although the token sets none of them, between the title and the optional entries.
  EXPECT_THAT(
      s.calls(),
      ElementsAre("PDF_begin_document(#1, \"" + s.work() + "/out.pdf\", 0, \"compatibility=1.7 " +
                      "optimize=true linearize=true objectstreams={other} openmode=layers " +
                      "tempdirname={" + tmp + "}\")",
                  "PDF_set_info(#1, \"Subject\", \"Stack 3\")",
                  "PDF_set_info(#1, \"Title\", \"Route 12\")",
                  "PDF_set_info(#1, \"Creator\", \"https://vantorel.example\")",
                  "PDF_set_info(#1, \"Author\", \"Vantorel BV\")",
                  "PDF_set_info(#1, \"Keywords\", \"Produced with ferrowin by Vantorel BV\")",
                  "PDF_set_info(#1, \"Imposition\", \"{\"sheet\":1}\")",
                  "PDF_set_info(#1, \"Metadata\", \"m\")",
                  "PDF_set_info(#1, \"FilenameComposer\", \"f\")", "PDF_end_document(#1, \"\")"));
}

TEST(DocumentPlayerTest, TheOptionListGetsTheTemporaryFolderAndMissingDefaults) {
  struct Case {
    std::string options;
    std::string tempdirname;
    std::string expected;
  };
  const std::string tmp = KivPaths::instance().tmp().path();
  // The given options come first with their blanks reduced to one, then the temporary folder, then
  // those of optimize, linearize and objectstreams that are still missing. With "optimize=false"
  // only the latter two are added. A folder name of blanks counts as unset and falls back to the
  // common one, while the blank in " /lead" is kept. The folder is appended even when the options
  // already name one, as the last case shows. A closing brace is escaped so that it cannot end the
  // value early.
  const std::vector<Case> cases = {
      {"optimize=false", "/scratch",
       "optimize=false tempdirname={/scratch} linearize=true objectstreams={other}"},
      {"  a=1   b=2 ", "   ",
       "a=1 b=2 tempdirname={" + tmp + "} optimize=true linearize=true objectstreams={other}"},
      {"", " /lead", "tempdirname={ /lead} optimize=true linearize=true objectstreams={other}"},
      // A folder with a blank or a brace stays one value of the option list.
      {"", "/jobs/week 12/t}mp",
       "tempdirname={/jobs/week 12/t\\}mp} optimize=true linearize=true objectstreams={other}"},
      {"tempdirname=/x linearize=false objectstreams={none}", "/y",
       "tempdirname=/x linearize=false objectstreams={none} tempdirname={/y} optimize=true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    // A new setup for each case keeps the log to one begun document, as beginDocumentCall returns
    // only the first.
    DocumentSetup s;
    auto doc = std::make_shared<Document>(TokenList{}, "out.pdf");
    doc->options = c.options;
    doc->tempdirname = c.tempdirname;
    s.play(doc);
    EXPECT_EQ(beginDocumentCall(s.calls()),
              "PDF_begin_document(#1, \"" + s.work() + "/out.pdf\", 0, \"" + c.expected + "\")");
  }
}

TEST(DocumentPlayerTest, FileNamesFollowTheBasePath) {
  DocumentSetup s;
  ScriptController controller(*s.wrapper);
  // The player is used without a run, so its name functions can be called one by one.
  auto doc = makePlayer<DocumentPlayer>(controller);
  struct Case {
    std::string base, name, expected;
  };
  // A base path is put before names that start with a dot or have no folder. "a.pdf" under
  // "/jobs/x" becomes "/jobs/x/a.pdf", and "./out/a.pdf" gives the same result whether or not the
  // base ends in a slash. Names such as "out/a.pdf" and "/abs/a.pdf" stay as they are, as does
  // each name when the base is empty. The base itself is simplified, so "/jobs/x/../y/" acts as
  // "/jobs/y".
  const std::vector<Case> cases = {
      {"/jobs/x", "./out/a.pdf", "/jobs/x/out/a.pdf"},
      {"/jobs/x/", "./out/a.pdf", "/jobs/x/out/a.pdf"},
      {"/jobs/x/", "../a.pdf", "/jobs/x/./a.pdf"},
      {"", "./a.pdf", "./a.pdf"},
      {"/jobs/x", "a.pdf", "/jobs/x/a.pdf"},
      {"/jobs/x/../y/", "a.pdf", "/jobs/y/a.pdf"},
      {"/jobs/x", "out/a.pdf", "out/a.pdf"},
      {"/jobs/x", "/abs/a.pdf", "/abs/a.pdf"},
      {"", "a.pdf", "a.pdf"},
  };
  for (const auto& c : cases) {
    // The player reads the base path from the controller at each call, so one player can serve the
    // whole table.
    controller.dictData().basepath = c.base;
    EXPECT_EQ(doc->_applyBasePath(c.name), c.expected) << c.base << " " << c.name;
  }
  controller.dictData().basepath = "/jobs/x";
  // The name is percent-decoded as well as joined to the base path, so %20 ends up as a blank.
  doc->filename = "a%20b.pdf";
  EXPECT_EQ(doc->_getDocumentFilename(), "/jobs/x/a b.pdf");
  // With no intermediate name set, the engine writes straight to the final file, so both functions
  // agree.
  EXPECT_EQ(doc->_getIntermediateFilename(), "/jobs/x/a b.pdf");
  doc->intermediate = "/tmp/i.pdf";
  EXPECT_EQ(doc->_getIntermediateFilename(), "/tmp/i.pdf");
}

TEST(DocumentPlayerTest, AnExistingFinalFileFailsBeforeAnythingIsSent) {
  DocumentSetup s;
  // Puts the final file in place beforehand. The token names it relative to the working folder,
  // but the error message gives the full path.
  touch(s.work() + "/out/a.pdf");
  auto doc = std::make_shared<Document>(TokenList{}, "out/a.pdf");
  doc->intermediate = "tmp/a.pdf";
  EXPECT_THAT([&] { s.play(doc); }, ::testing::ThrowsMessage<std::runtime_error>(
                                        "File " + s.work() + "/out/a.pdf should not exist."));
  // Not even the start event is sent, unlike a failure inside the engine, which comes after it.
  EXPECT_THAT(s.recorder.events, IsEmpty());
  // The folder for the intermediate file must not have been created either, so a refused run
  // leaves no traces on disk.
  EXPECT_FALSE(fs::exists(s.work() + "/tmp"));
  EXPECT_THAT(s.calls(), IsEmpty());
}

TEST(DocumentPlayerTest, TheIntermediateFileIsMovedToTheFinalNameBeforeItIsReported) {
  DocumentSetup s;
  const std::string scratch = s.work() + "/scratch/a.pdf";
  auto doc = std::make_shared<Document>(TokenList{}, "out/a.pdf");
  doc->intermediate = scratch;
  // The engine would write the intermediate file; the fake does not.
  struct Writer : EventRecorder {
    std::string file;
    // The start event comes before the move, so the file is there in time to be moved.
    void onControllerStartDocument() override { touch(file, "%PDF-1.7 body"); }
  } writer;
  // Must be set before the play, as the listener writes to this path during the start event.
  writer.file = scratch;
  s.recorder.events.clear();
  auto script = std::make_shared<Pdflib>(TokenList{doc});
  auto controller = s.controllerFor(script);
  controller->addControllerListener(writer);
  LogCapture log("Document");
  controller->doPlay();

  // Nothing in the test creates this folder, so the play has to make it before it can move the
  // file there.
  EXPECT_TRUE(fs::is_directory(s.work() + "/out"));
  EXPECT_FALSE(fs::exists(scratch));
  // Opened by its relative name, which works because the test's working folder is the one that
  // work() names.
  std::ifstream moved("out/a.pdf");
  // Reads to the end of the file; the empty braces make the end-of-stream iterator.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "%PDF-1.7 body");
  // The engine is told the intermediate name, and the final one is used only for the move.
  EXPECT_THAT(beginDocumentCall(s.calls()), HasSubstr("\"" + scratch + "\""));
  // The log and the event below show the final name as the token gave it, without the full path.
  EXPECT_THAT(log.lines(Level::INFO), ElementsAre("Move " + scratch + " -> out/a.pdf"));
  EXPECT_THAT(s.recorder.events, ElementsAre("start document", "file created out/a.pdf",
                                             "progression 1/1", "end document", "abort poll"));
}

TEST(DocumentPlayerTest, AnIntermediateNameOfTheFinalFileKeepsTheDocument) {
  DocumentSetup s;
  // The folder has to exist, because the system resolves "sub/.." only through a real folder.
  fs::create_directories(s.work() + "/sub");
  auto doc = std::make_shared<Document>(TokenList{}, "a.pdf");
  // Differs from the final name as text but leads to the same file, so comparing the two strings
  // would not be enough.
  doc->intermediate = "sub/../a.pdf";
  struct Writer : EventRecorder {
    void onControllerStartDocument() override { touch("sub/../a.pdf", "%PDF-1.7 body"); }
  } writer;
  auto controller = s.controllerFor(std::make_shared<Pdflib>(TokenList{doc}));
  controller->addControllerListener(writer);
  LogCapture log("Document");
  controller->doPlay();
  EXPECT_TRUE(fs::exists(s.work() + "/a.pdf"));
  // No message means no move took place. The file check before it shows that the document was not
  // removed either.
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(DocumentPlayerTest, WithoutAnIntermediateNothingIsMovedOrLogged) {
  DocumentSetup s;
  LogCapture log("Document");
  auto controller = s.play(std::make_shared<Document>(TokenList{}, "a.pdf"));
  EXPECT_THAT(log.lines(), IsEmpty());
  // Guards the index on the next line, which would be invalid on an empty list.
  ASSERT_EQ(controller->createdFiles().size(), 1u);
  // The reported path is complete although the token says only "a.pdf".
  EXPECT_EQ(controller->createdFiles()[0].path(), s.work() + "/a.pdf");
}

TEST(DocumentPlayerTest, TheEndReleasesTheDocumentsHandlesAndClearsTheRegistry) {
  DocumentSetup s;
  ScriptController controller(*s.wrapper);
  auto doc = makePlayer<DocumentPlayer>(controller);
  doc->filename = "a.pdf";
  DictData& dict = controller.dictData();
  dict.basepath = "/jobs";
  // The handles 4 to 9 and 12 are all different, so each expected call can be traced to the
  // registry entry it came from.
  dict.pocaContainers = {4, 5};
  dict.masterpages = {{"masterpage_M", 6}};
  dict.templates = {{"T", 7}};
  dict.pdiDocuments = {{"/in/a.pdf", 8}};
  dict.fonts = {{"Arial", 9}};
  dict.templatePageHandle = 12;
  dict.mediaInfos.emplace("/in/a.pdf", PdfMediaInfo({}, {}, 0));
  dict.mediaBox = MediaBox(1, 2, 3, 4);

  // Called without a beginning, so the log holds only the work done at the end.
  doc->onEnd();

  // The document is ended first, and only then are its handles released: the containers, then
  // master pages, templates and input documents. The last three kinds are closed by the same
  // engine function.
  EXPECT_THAT(
      s.calls(),
      ElementsAre("PDF_end_document(#1, \"\")", "PDF_poca_delete(#1, 4, \"recursive=true\")",
                  "PDF_poca_delete(#1, 5, \"recursive=true\")", "PDF_close_pdi_document(#1, 6)",
                  "PDF_close_pdi_document(#1, 7)", "PDF_close_pdi_document(#1, 8)"));
  EXPECT_TRUE(dict.basepath.empty());
  EXPECT_TRUE(dict.pocaContainers.empty() && dict.masterpages.empty() && dict.templates.empty());
  // Font handle 9 is only forgotten: no engine call for it appears in the list above.
  EXPECT_TRUE(dict.pdiDocuments.empty() && dict.fonts.empty());
  EXPECT_EQ(dict.mediaBox, MediaBox(0, 0, 0, 0));
  // The template page handle and the media infos outlive the document, and no engine call is made
  // for them. A change that clears the whole registry here would break this.
  EXPECT_EQ(dict.templatePageHandle, 12);
  EXPECT_EQ(dict.mediaInfos.size(), 1u);
}

TEST(DocumentPlayerTest, ThreeDocumentsReportTheirProgressions) {
  DocumentSetup s;
  auto script =
      std::make_shared<Pdflib>(TokenList{std::make_shared<Document>(TokenList{}, "a.pdf"),
                                         std::make_shared<Document>(TokenList{}, "b.pdf"),
                                         std::make_shared<Document>(TokenList{}, "c.pdf")});
  auto controller = s.controllerFor(script);
  controller->doPlay();
  std::vector<std::string> progressions;
  // Keeps only the progress events, as the start, file and end events of the three documents lie
  // between them.
  for (const auto& event : s.recorder.events) {
    if (event.starts_with("progression")) progressions.push_back(event);
  }
  EXPECT_THAT(progressions, ElementsAre("progression 1/3", "progression 2/3", "progression 3/3"));
}

TEST(DocumentPlayerTest, AFailingBeginDocumentEndsTheRunAfterTheStartEvent) {
  DocumentSetup s;
  // Set before the run and used up by the first PDF_begin_document.
  s.setup.engine.fail("PDF_begin_document", 2100, "Cannot open file");
  auto script =
      std::make_shared<Pdflib>(TokenList{std::make_shared<Document>(TokenList{}, "a.pdf")});
  auto controller = s.controllerFor(script);
  EXPECT_THROW(controller->doPlay(), std::exception);
  // The start event is sent before the engine is asked, and after the failure neither a
  // progression nor an end event follows. Listeners cannot count on an end for each start.
  EXPECT_THAT(s.recorder.events, ElementsAre("start document"));
  EXPECT_TRUE(controller->createdFiles().empty());
}

}  // namespace
