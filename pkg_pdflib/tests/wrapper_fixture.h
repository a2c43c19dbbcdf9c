#pragma once

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_package.h"
#include "fake_library.h"
#include "pkg_pdflib/pdflib_wrapper.h"

// An engine package with the fake engine of one generation (and the fake
// PLOP), HOME in a temporary folder, and the fakes' logs reset.
struct FakeEngineSetup {
  explicit FakeEngineSetup(const std::string& versionText = "10_0_0")
      : engine(versionText.starts_with("10") ? FAKE_PDFLIB_10 : FAKE_PDFLIB_8_9),
        plop(FAKE_PLOP),
        package(engine.path(), versionText, FAKE_PLOP),
        versionText(versionText) {
    if (const char* home = getenv("HOME")) previousHome = home;
    setenv("HOME", package.root().c_str(), 1);
    if (!versionText.starts_with("10")) engine.setNumber("PDF_get_majorversion", major());
  }
  ~FakeEngineSetup() { setenv("HOME", previousHome.c_str(), 1); }

  int major() const { return versionText.starts_with("10") ? 10 : versionText[0] - '0'; }
  std::unique_ptr<PdflibWrapper> wrapper(bool usePlopIfNeeded = true) {
    return std::make_unique<PdflibWrapper>(usePlopIfNeeded, versionText);
  }
  FakeLibrary engine;
  FakeLibrary plop;
  EnginePackage package;
  std::string versionText;
  std::string previousHome;
};
