#include "pkg_pdflib/pdflib_loader.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_package.h"
#include "fake_library.h"
#include "log_capture.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs `body` on a fresh thread, which has no remembered package folder.
template <typename F>
void onFreshThread(F body) {
  // Joining before returning keeps the callers' by-reference captures alive and makes successive
  // calls run one after the other.
  std::thread thread(body);
  thread.join();
}

std::string makeDirs(const std::string& path) {
  fs::create_directories(path);
  return path;
}

// Suffix one goes straight below a base folder. Suffix two belongs below the base's parent, so
// tests append it to "/a" when the base is "/a/inner".
const std::string kSuffixOne = "/data/assets/packages/pkg_pdflib";
const std::string kSuffixTwoFolder =
    "/Frameworks/App.framework/Resources/assets/packages/pkg_pdflib";

}  // namespace

TEST(PdflibLoaderTest, SearchTriesBothSuffixesOfOneBaseBeforeTheNextBase) {
  EnginePackage package;
  const std::string a = makeDirs(package.root() + "/a/inner");
  const std::string b = makeDirs(package.root() + "/b");
  // Suffix two of base a ("../Frameworks/..." below a/inner) and suffix one of b.
  makeDirs(package.root() + "/a" + kSuffixTwoFolder);
  // At this point base a matches only through suffix two and base b only through suffix one.
  // Trying suffix one on every base first would return b and fail the next check.
  makeDirs(b + kSuffixOne);
  // The expected path has no "inner/.." in it, so the search has to return a normalized path.
  EXPECT_EQ(PdflibLoader::searchBelow({a, b}), package.root() + "/a" + kSuffixTwoFolder);
  // With suffix one below base a as well, it comes first.
  makeDirs(a + kSuffixOne);
  EXPECT_EQ(PdflibLoader::searchBelow({a, b}), a + kSuffixOne);
  EXPECT_EQ(PdflibLoader::searchBelow({package.work()}), std::nullopt);
}

TEST(PdflibLoaderTest, FindsTheFolderBelowTheGrandparentAndRemembersItPerThread) {
  EnginePackage package;
  const std::string deep = makeDirs(package.work() + "/x/y");
  const std::string found = makeDirs(package.work() + kSuffixOne);
  // The current folder becomes work/x/y, so the match below work is reached only by climbing two
  // levels.
  fs::current_path(deep);
  onFreshThread([&] {
    EXPECT_EQ(PdflibLoader::findBinFolder(), found);
    // With the folder gone, a second search could not find it, so an equal answer must come from
    // the thread's memory.
    fs::remove_all(package.work() + "/data");
    EXPECT_EQ(PdflibLoader::findBinFolder(), found);  // remembered, not searched again
  });
  // Another thread searches for itself and now falls back to PKG_PDFLIB.
  onFreshThread([&] { EXPECT_EQ(PdflibLoader::findBinFolder(), package.folder()); });
}

TEST(PdflibLoaderTest, FallsBackToTheEnvironmentDotOrTheSiblingFolder) {
  EnginePackage package;
  onFreshThread([&] {
    // All three fallbacks are asked on one thread and give different answers, so a fallback result
    // is not remembered the way a searched folder is.
    unsetenv("PKG_PDFLIB");
    EXPECT_EQ(PdflibLoader::findBinFolder(), ".");
    // The trailing slash is dropped from the answer. A value naming a folder that does not exist
    // is passed over for the sibling path.
    setenv("PKG_PDFLIB", (package.folder() + "/").c_str(), 1);
    EXPECT_EQ(PdflibLoader::findBinFolder(), package.folder());
    setenv("PKG_PDFLIB", (package.root() + "/missing").c_str(), 1);
    EXPECT_EQ(PdflibLoader::findBinFolder(), "../pkg_pdflib");
  });
}

TEST(PdflibLoaderTest, LoadsTheBuiltGenerationAndLogsThePath) {
  // The fake and the package use the same library file, so calls made through the loader's binding
  // show up in the fake's log.
  FakeLibrary fake(FAKE_PDFLIB_10);
  EnginePackage package(FAKE_PDFLIB_10);
  LogCapture capture("_Pdflib");
  PdflibLoader loader;
  EXPECT_TRUE(loader.hasBinding());
  EXPECT_EQ(loader.version(), "10_0_0");
  EXPECT_EQ(loader.binding().generation(), EngineGeneration::v10_0_0);
  EXPECT_THAT(capture.lines(Level::INFO),
              ElementsAre("Loading: " + package.enginePath("10_0_0") + " (exists: true"));
  PDF* p = loader.binding().PDF_new();
  loader.binding().PDF_delete(p);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_new()", "PDF_delete(#1)"));
}

TEST(PdflibLoaderTest, WithoutALibraryTheLoaderFailsQuietlyAndCallsNameTheFunction) {
  EnginePackage package;
  LogCapture capture("_Pdflib");
  PdflibLoader loader;
  EXPECT_FALSE(loader.hasBinding());
  EXPECT_EQ(loader.version(), "0_0_0");
  // Both file names are tried in this order, and each attempt is logged even though neither file
  // exists.
  EXPECT_THAT(capture.lines(Level::INFO),
              ElementsAre("Loading: " + package.enginePath("10_0_0") + " (exists: false",
                          "Loading: " + package.enginePath("10_0_0", "libpdflib_java_arm64.so") +
                              " (exists: false"));
  // Construction succeeds without a library; the error comes only when a function is called
  // through the binding.
  EXPECT_THAT([&] { loader.binding().PDF_new(); },
              ::testing::ThrowsMessage<EngineFunctionError>(HasSubstr("PDF_new")));
  loader.close();  // nothing to close
}

TEST(PdflibLoaderTest, AFileThatCannotBeOpenedLeadsToTheSecondName) {
  EnginePackage package;
  fs::create_directories(fs::path(package.enginePath("10_0_0")).parent_path());
  // The file exists, so it is logged as such, but opening it fails. This shows that the second
  // name is chosen on a failed open and not on a missing file.
  std::ofstream(package.enginePath("10_0_0")) << "not a library";
  EnginePackage::link(FAKE_PDFLIB_10, package.enginePath("10_0_0", "libpdflib_java_arm64.so"));
  LogCapture capture("_Pdflib");
  PdflibLoader loader;
  EXPECT_TRUE(loader.hasBinding());
  const auto lines = capture.lines(Level::INFO);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], ::testing::EndsWith(" (exists: true"));
  EXPECT_THAT(lines[1], ::testing::EndsWith("libpdflib_java_arm64.so (exists: true"));
}

TEST(PdflibLoaderTest, VersionTextSelectsTheGenerationRow) {
  struct Case {
    std::string text;
    EngineGeneration generation;
    std::string version;
  };
  for (const Case& c : {Case{"10_0_1", EngineGeneration::v10_0_1, "10_0_1"},
                        Case{"10_0_0", EngineGeneration::v10_0_0, "10_0_0"},
                        Case{"8_0_2", EngineGeneration::v8_0_2, "8_0_2"},
                        Case{"9_0_2", EngineGeneration::v9_0_2, "9_0_2"},
                        Case{"7_1_1", EngineGeneration::v9_0_2, "9_0_2"}}) {
    SCOPED_TRACE(c.text);
    // One library serves every row, even those of generation 10, so the generation must come from
    // the text. The text 7_1_1 has no row of its own: it is still used for the path but gives
    // generation and version 9_0_2.
    EnginePackage package(FAKE_PDFLIB_8_9, c.text);  // the path uses the text itself
    PdflibLoader loader(c.text);
    ASSERT_TRUE(loader.hasBinding());
    EXPECT_EQ(loader.binding().generation(), c.generation);
    EXPECT_EQ(loader.version(), c.version);
  }
}

TEST(PdflibLoaderTest, ClosingUnloadsTheLibraryOnceAndLeavesOtherLoadersAlone) {
  // No FakeLibrary is created here, because its own open would keep the library loaded past the
  // last check.
  EnginePackage package(FAKE_PDFLIB_10);
  const std::string path = package.enginePath("10_0_0");
  {
    PdflibLoader first;
    PdflibLoader second;
    first.close();
    first.close();  // closes once: the second loader's open still holds the library
    // RTLD_NOLOAD returns a handle only if the library is already loaded, but it also raises the
    // open count. The dlclose below gives that count back so that the final check can see the
    // library unloaded.
    void* stillLoaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(stillLoaded, nullptr);
    if (stillLoaded != nullptr) dlclose(stillLoaded);
    PDF* p = second.binding().PDF_new();
    second.binding().PDF_delete(p);
    EXPECT_FALSE(first.hasBinding());
    EXPECT_EQ(first.version(), "10_0_0");  // the numbers stay
  }
  // Both loaders are gone: the library is unloaded.
  EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
