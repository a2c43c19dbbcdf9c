/*
 * Runs the scope, document, page and media-info classes against a fake engine and checks both
 * their results and the engine calls they make. Each test builds a FakeEngineSetup, takes a
 * wrapper from it and plants engine answers with setText() and setNumber(). Tests that compare the
 * whole call log clear it once the wrapper is built, so that only the calls under test remain. A
 * PDI document needs an engine scope around it, which is why the scope tests come first and the
 * closing order is checked later.
 */
#include "pkg_pdflib/pdi.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/pdf_media_info.h"
#include "wrapper_fixture.h"

using ::testing::ElementsAre;

namespace {

// The file holds only a header because page counts and boxes come from planted answers; it just
// has to exist to pass the file check. The temporary stream closes at the end of its statement, so
// the text is written before the path is returned.
std::string makeFile(const EnginePackage& package, const std::string& name) {
  const std::string path = package.work() + "/" + name;
  std::ofstream(path) << "%PDF-1.7";
  return path;
}

}  // namespace

TEST(PdiTest, ScopeBeginsAScratchDocumentOnlyOutsideADocument) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.clearLog();
  {
    PdiScope scope(*wrapper);
    EXPECT_TRUE(scope.doOpen());
    EXPECT_TRUE(scope.doOpen());  // ends the first scratch document before the second
    scope.doClose();
    EXPECT_EQ(scope.handle(), -1);
    scope.doClose();  // nothing more
  }
  // Two rounds of five calls. The second doOpen() ends the first scratch page and document before
  // it asks for the scope again, and the second doClose() adds nothing.
  EXPECT_THAT(
      setup.engine.calls(),
      ElementsAre("PDF_get_option(#1, \"scope\", \"\")", "PDF_begin_document(#1, \"\", 0, \"\")",
                  "PDF_begin_page_ext(#1, 1.0, 1.0, \"\")", "PDF_end_page_ext(#1, \"\")",
                  "PDF_end_document(#1, \"\")", "PDF_get_option(#1, \"scope\", \"\")",
                  "PDF_begin_document(#1, \"\", 0, \"\")", "PDF_begin_page_ext(#1, 1.0, 1.0, \"\")",
                  "PDF_end_page_ext(#1, \"\")", "PDF_end_document(#1, \"\")"));
  // A real document and page now surround the scope, so the engine has a context of its own.
  wrapper->begin_document("out.pdf", "");
  wrapper->begin_page_ext(595, 842, "");
  setup.engine.clearLog();
  PdiScope inPage(*wrapper);
  EXPECT_TRUE(inPage.doOpen());
  // The handle is -2 when the surrounding scope is used as it is. Nothing was begun, so doClose()
  // must not end the caller's page; the log shows the scope query alone.
  EXPECT_EQ(inPage.handle(), -2);
  inPage.doClose();
  EXPECT_THAT(setup.engine.calls(), ElementsAre("PDF_get_option(#1, \"scope\", \"\")"));
}

TEST(PdiTest, ScopeBelowGeneration9ReadsTheScopeText) {
  // The version text selects the fake for generations 8 and 9, and its first digit makes that fake
  // report major version 8.
  FakeEngineSetup setup("8_0_2");
  auto wrapper = setup.wrapper(false);
  setup.engine.setText("parameter:scope", "page");
  PdiScope scope(*wrapper);
  EXPECT_TRUE(scope.doOpen());
  EXPECT_EQ(scope.handle(), -2);
  setup.engine.setText("parameter:scope", "document");  // no value: a scratch document
  EXPECT_EQ(PdiScope::getScope(*wrapper), std::nullopt);
  // With the scope text still "document", doOpen() has to begin a scratch document; the -1 from
  // the engine turns into false, not an exception.
  setup.engine.setNumber("PDF_begin_document", -1);
  EXPECT_FALSE(scope.doOpen());
}

TEST(PdiTest, DocumentChecksTheFileAndTheScopeBeforeOpening) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.clearLog();
  PdiDocument document(*wrapper);
  EXPECT_THAT([&] { document.doOpen("/no/such.pdf"); },
              ::testing::ThrowsMessage<std::runtime_error>("File not found: /no/such.pdf"));
  // A folder is no file either: it never reaches the engine.
  const std::string folder = setup.package.work();
  EXPECT_THAT([&] { document.doOpen(folder); },
              ::testing::ThrowsMessage<std::runtime_error>("File not found: " + folder));
  // The empty log shows that the file check comes before the scope query.
  EXPECT_THAT(setup.engine.calls(), ::testing::IsEmpty());
  const std::string file = makeFile(setup.package, "a.pdf");
  // Once the file exists the scope decides: a refused one throws with its text quoted, and the
  // handle stays at -1.
  setup.engine.setText("string:0", "");
  EXPECT_THAT([&] { document.doOpen(file); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  "Invalid scope ''. Please use new Scope().doOpen() to create a valid context."));
  EXPECT_EQ(document.handle(), -1);
  setup.engine.setText("string:0", "object");
  // The engine gives the page count as a floating-point number, which is cut and not rounded: 3.7
  // gives 3, not 4.
  setup.engine.setNumber("pcos:length:pages", 3.7);
  EXPECT_TRUE(document.doOpen(file));
  EXPECT_EQ(document.getPageCount(), 3);
  // An engine that refuses the file makes doOpen() return false, unlike the missing file and the
  // bad scope, which throw.
  setup.engine.setNumber("PDF_open_pdi_document", -1);
  EXPECT_FALSE(document.doOpen(file));  // closes the open one first
  EXPECT_EQ(document.handle(), -1);
}

TEST(PdiTest, PageNumbersProbeTheTypeAndAreCached) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  PdiDocument document(*wrapper);
  document.doOpen(makeFile(setup.package, "a.pdf"));
  // A number is read in two steps, type first and value second, so both keys are planted. The page
  // number goes into the key unchanged: page 1 reads pages[1].
  setup.engine.setText("pcos:type:pages[1]/height", "number");
  setup.engine.setNumber("pcos:pages[1]/height", 842);
  // A type that is neither a number nor null throws and is named in the message.
  setup.engine.setText("pcos:type:pages[1]/Rotate", "name");
  PdiPage page(document, 1);
  EXPECT_EQ(page.getHeight(), 842);
  EXPECT_EQ(page._pcos_get_number("/TrimBox[0]"), 0);  // null
  EXPECT_THAT([&] { page._pcos_get_number("/Rotate"); },
              ::testing::ThrowsMessage<std::runtime_error>("Unknown type name"));
  document.doClose();
  // From here the log would show any new query. It stays empty, so the 0 of a null entry is cached
  // just like a real number.
  setup.engine.clearLog();
  EXPECT_EQ(page.getHeight(), 842);  // from the page's cache, after the close
  EXPECT_EQ(page._pcos_get_number("/TrimBox[0]"), 0);
  EXPECT_THAT(setup.engine.calls(), ::testing::IsEmpty());
}

TEST(PdiTest, MediaInfoReadsBothBoxesOfEveryPageAndClosesEverything) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.setNumber("pcos:length:pages", 2);
  const double media[4] = {0, 0, 595, 842};
  // The engine lists a box as two corners, while the info keeps a corner and a size: 851 - 9 = 842
  // wide and 604 - 9 = 595 high.
  const double trim[4] = {9, 9, 851, 604};  // page 1 turned: landscape
  for (int page = 0; page < 2; ++page) {
    for (int k = 0; k < 4; ++k) {
      const std::string index = "pages[" + std::to_string(page) + "]/";
      const std::string m = index + "MediaBox[" + std::to_string(k) + "]";
      setup.engine.setText("pcos:type:" + m, "number");
      setup.engine.setNumber("pcos:" + m, media[k]);
      // Page 0 gets no TrimBox answers, so one run covers both a missing and a present box.
      if (page == 1) {
        const std::string t = index + "TrimBox[" + std::to_string(k) + "]";
        setup.engine.setText("pcos:type:" + t, "number");
        setup.engine.setNumber("pcos:" + t, trim[k]);
      }
    }
  }
  const PdfMediaInfo info = PdfMediaInfo::fromFile(*wrapper, makeFile(setup.package, "a.pdf"));
  EXPECT_EQ(info.pages, 2);
  ASSERT_EQ(info.mediaBoxes.size(), 2u);
  EXPECT_EQ(info.mediaBoxes[1], MediaBox(0, 0, 595, 842));
  EXPECT_EQ(info.trimBoxes[0], TrimBox(0, 0, 0, 0));  // no TrimBox: null
  EXPECT_TRUE(info.trimBoxes[0].size().isEmpty());
  EXPECT_EQ(info.trimBoxes[1], TrimBox(9, 9, 842, 595));
  // Orientation follows the trim box: page 0 is unknown although its media box, 595 by 842, is
  // upright.
  EXPECT_EQ(info.pageOrientation(0), PageOrientation::unknown);
  EXPECT_EQ(info.pageOrientation(1), PageOrientation::landscape);
  EXPECT_THROW(info.pageOrientation(2), std::out_of_range);
  const auto calls = setup.engine.calls();
  // Closing runs in reverse order of opening: the PDI document first, then the scratch page and
  // document that gave it a scope.
  EXPECT_EQ(calls[calls.size() - 3], "PDF_close_pdi_document(#1, 2)");
  EXPECT_EQ(calls[calls.size() - 2], "PDF_end_page_ext(#1, \"\")");
  EXPECT_EQ(calls.back(), "PDF_end_document(#1, \"\")");
}

TEST(PdiTest, MediaInfoOfAMissingFileTouchesNoEngine) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.clearLog();
  // A missing path and a folder both give an empty info here, whereas PdiDocument::doOpen() throws
  // for them.
  for (const std::string& path : {std::string("/no/such.pdf"), setup.package.work()}) {
    SCOPED_TRACE(path);
    const PdfMediaInfo info = PdfMediaInfo::fromFile(*wrapper, path);
    EXPECT_EQ(info.pages, 0);
    EXPECT_TRUE(info.mediaBoxes.empty());
    EXPECT_THROW(info.pageOrientation(0), std::out_of_range);
  }
  EXPECT_THAT(setup.engine.calls(), ::testing::IsEmpty());
}

TEST(PdiTest, MediaInfoStoppedByAnErrorStillReleasesDocumentAndScope) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  setup.engine.setNumber("pcos:length:pages", 1);
  // The first box value has an unusable type, so reading fails after the scope and the document
  // have been opened.
  setup.engine.setText("pcos:type:pages[0]/MediaBox[0]", "string");
  EXPECT_THAT([&] { PdfMediaInfo::fromFile(*wrapper, makeFile(setup.package, "a.pdf")); },
              ::testing::ThrowsMessage<std::runtime_error>("Unknown type string"));
  const auto calls = setup.engine.calls();
  // The document and the scratch scope must be released while the exception leaves fromFile(), not
  // only on its normal way out.
  EXPECT_EQ(calls[calls.size() - 3], "PDF_close_pdi_document(#1, 2)");
  EXPECT_EQ(calls.back(), "PDF_end_document(#1, \"\")");
}
