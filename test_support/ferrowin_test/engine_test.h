#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ferrowin_test/scratch_folder.h"
#include "pkg_pdflib/pdflib_loader.h"

namespace ferrowin_test {

// A test that runs the real engine from the bundle's engine package
// (PKG_PDFLIB) in a scratch folder of its own. A missing package or engine
// library fails the test: a broken bundle must never pass as a skipped test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* package = getenv("PKG_PDFLIB");
    ASSERT_NE(package, nullptr) << "PKG_PDFLIB does not name the engine package";
    const std::string library = PdflibLoader::libraryPath(package, "10_0_0", "libpdflib_java.so");
    ASSERT_TRUE(std::filesystem::exists(library)) << "the engine library is missing: " << library;
  }

  ScratchFolder scratch_;
  const std::string folder_ = scratch_.path().string();
};

}  // namespace ferrowin_test
