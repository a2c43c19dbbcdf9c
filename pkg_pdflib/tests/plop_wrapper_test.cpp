/*
 * Checks how the PLOP library is found, loaded, called and released. PlopLoader derives the folder
 * from PKG_PDFLIB, and PlopWrapper loads the library from the package, logs its path and caches
 * string answers per document. The last test covers PdflibWrapper, which needs a PLOP library when
 * its first argument is true.
 */
#include "pkg_pdflib/plop_wrapper.h"

#include <stdlib.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "wrapper_fixture.h"

using ::testing::ElementsAre;

TEST(PlopWrapperTest, FindsItsFolderFromTheEnvironmentWithoutRemembering) {
  EnginePackage package;
  // The trailing slash must not appear twice in the library path.
  setenv("PKG_PDFLIB", (package.folder() + "/").c_str(), 1);
  EXPECT_EQ(PlopLoader::libraryPath(PlopLoader::findBinFolder()),
            package.folder() + "/bin/plop/linux/java_5_4_2/libplop_java.so");
  unsetenv("PKG_PDFLIB");
  EXPECT_EQ(PlopLoader::findBinFolder(), ".");
  // A variable naming a missing folder gives a different fallback than an unset one.
  setenv("PKG_PDFLIB", (package.root() + "/missing").c_str(), 1);
  EXPECT_EQ(PlopLoader::findBinFolder(), "../pkg_pdflib");
}

TEST(PlopWrapperTest, LoadsLogsAndCachesPerDocument) {
  FakeLibrary plop(FAKE_PLOP);
  EnginePackage package("", "10_0_0", FAKE_PLOP);
  LogCapture loaderLog("_Plop");
  PlopWrapper wrapper;
  EXPECT_EQ(wrapper.actualVersion(), "5_4_2");
  EXPECT_EQ(wrapper.version(), "5.4.2");
  EXPECT_THAT(
      loaderLog.lines(Level::INFO),
      ElementsAre("Loading: " + package.folder() + "/bin/plop/linux/java_5_4_2/libplop_java.so"));
  plop.setText("pcos:type:pages[0]/width", "number");
  const int doc = wrapper.open_document("/in/a.pdf");
  EXPECT_EQ(wrapper.pcos_get_string(doc, "type:pages[0]/width"), "number");
  EXPECT_EQ(wrapper.pcos_get_string(doc, "type:pages[0]/width"), "number");
  wrapper.close_document(doc);
  // Closing the document dropped its cached answers, so three reads make two library calls.
  wrapper.pcos_get_string(doc, "type:pages[0]/width");
  wrapper.delete_();
  EXPECT_THAT(
      plop.calls(),
      ElementsAre("PLOP_new()", "PLOP_open_document(#1, \"/in/a.pdf\", 0, \"\")",
                  "PLOP_pcos_get_string(#1, 0, \"type:pages[0]/width\")",
                  "PLOP_close_document(#1, 0, \"\")",
                  "PLOP_pcos_get_string(#1, 0, \"type:pages[0]/width\")", "PLOP_delete(#1)"));
}

TEST(PlopWrapperTest, AMissingPlopLibraryEndsTheEngineWrapperConstruction) {
  FakeLibrary engine(FAKE_PDFLIB_8_9);
  EnginePackage package(FAKE_PDFLIB_8_9, "9_0_2");  // no PLOP library
  EXPECT_THROW(PdflibWrapper(true, "9_0_2"), std::runtime_error);
  // The engine object already exists when loading PLOP fails, so it must be deleted before the
  // exception leaves the constructor.
  EXPECT_EQ(engine.calls().back(), "PDF_delete(#1)");
  PdflibWrapper withoutPlop(false, "9_0_2");
  EXPECT_FALSE(withoutPlop.hasPlopWrapper());
}
